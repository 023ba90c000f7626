// SPDX-License-Identifier: MIT
#pragma once
// Level scenes by number, built from the course list, and the files each one loads.

#include "game/level/CourseList.h"
#include "game/records/BestRunFile.h"
#include "game/shapes/AssetList.h"

#include <string>
#include <vector>

namespace engine {
class Scene;
}

// Level 1 … levelCount() (clamped), with the ghost of its best run when there is one and it is
// shown.
engine::Scene* createLevelScene(int level);
// The level alone. Its big pictures are decoded side by side while the scene is built.
engine::Scene* createBareLevelScene(int level);
// The level alone, driven by a stored best run with the pedals locked.
engine::Scene* createWatchScene(int level, BestRun run);
// The level's own big pictures (backdrop, hills, course pieces, roadside props and signs).
std::vector<std::string> levelPictures(int level);
// Starts decoding them and the level's other pictures ahead, e.g. while a result shows before
// "Next".
void preloadLevelPictures(int level);
// Every file level `level` (clamped) loads while it is built and played, and the bodies its
// shape files must define.
AssetList levelAssets(int level);
// The files the course alone loads (not the next level's pictures).
AssetList courseAssets(const LevelEntry& entry);
