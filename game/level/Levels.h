#pragma once
// The levels in play order, and level scenes by number. A level is one course file: the stock
// ones from the asset folder's "courses" (level1.json, level2.json, … in number order), then any
// registered after them. The count, the scene tags, the unlock chain, the home strip, the result screen's
// Next, the command line's range and the start-up check all read that list.

#include "game/courses/CourseData.h"
#include "game/level/LevelData.h"
#include "game/shapes/AssetList.h"
#include "game/vehicles/TruckSpec.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Scene;
}
class LevelCourse;

struct CargoKind;

struct LevelEntry {
    LevelData level;
    course::CourseData course;
    TruckSpec truck;
    const CargoKind* cargo = nullptr;
    std::string file;  // where it was read from
};

// The number of levels; they are numbered 1 … levelCount(). The stock courses are read from the
// asset folder the first time the list is asked for; a damaged one ends the list there, as the
// numbers after it would be other levels.
int levelCount();
// The fault of the stock course that ended the list ("course level3.json: line 10: unknown truck
// 'lorry'"), or "" when every one read: a damaged install.
const std::string& damagedStockCourse();
// Level 1 … levelCount(); out-of-range numbers are clamped (an empty list gives an empty entry).
const LevelEntry& levelEntry(int level);
// Appends a level after the last one; its records get the number levelCount() + 1.
void registerLevel(LevelEntry entry);
// A course file's text as a level entry, or the fault ("line 4: unknown truck 'lorry'").
struct CourseLoad {
    std::optional<LevelEntry> entry;
    std::string error;
};
CourseLoad loadCourseText(std::string_view text, const std::string& file);
CourseLoad loadCourseFile(const std::string& path);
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
