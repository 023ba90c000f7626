#pragma once
// The levels in play order, and level scenes by number. A level is one entry of the table in
// LevelTable.cpp; the count, the scene tags, the unlock chain, the home strip, the result
// screen's Next, the command line's range and the start-up check all read that table.

#include "game/courses/CourseData.h"
#include "game/level/LevelData.h"
#include "game/shapes/AssetList.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Scene;
}
class LevelCourse;

// How a level's course gets its truck and its cargo: see truckAndCargo<Truck, Cargo>() in
// game/level/CourseFactory.h.
struct CourseFactory {
    // The course, built and not yet added anywhere; nullptr when it failed.
    std::unique_ptr<LevelCourse> (*build)(const course::CourseData& data) = nullptr;
    // Every file and body that course, its truck and its cargo load.
    void (*listFiles)(const course::CourseData& data, AssetList& out) = nullptr;
};

struct LevelEntry {
    LevelData level;
    course::CourseData course;
    CourseFactory factory;
};

// The number of levels; they are numbered 1 … levelCount().
int levelCount();
// Level 1 … levelCount(); out-of-range numbers are clamped.
const LevelEntry& levelEntry(int level);
// Appends a level after the last one; its records get the number levelCount() + 1. A test
// build uses this to play a level the game does not ship.
void registerLevel(LevelEntry entry);
// The level after `level`, or 0 after the last one.
int nextLevel(int level);

// Level 1 … levelCount() (clamped), with the ghost of its best run when there is one and it is
// shown.
engine::Scene* createLevelScene(int level);
// The level alone. Its big pictures are decoded side by side while the scene is built.
engine::Scene* createBareLevelScene(int level);
// The level's own big pictures (backdrop, hills, course pieces, roadside props and signs).
std::vector<std::string> levelPictures(int level);
// Starts decoding them and the level's other pictures ahead, e.g. while a result shows before
// "Next".
void preloadLevelPictures(int level);
// The level a level scene's tag names (tag N + 7), or 0 for any other tag.
int levelFromSceneTag(int tag);
// Every file level `level` (clamped) loads while it is built and played, and the bodies its
// shape files must define.
AssetList levelAssets(int level);
