#pragma once
// Level scenes by number, for the screens that open a level from a scene tag or a button.

#include "game/shapes/AssetList.h"

namespace engine {
class Scene;
}

#include <string>
#include <vector>

// Level 1 … 10 (clamped), with the ghost of its best run when there is one and it is shown.
engine::Scene* createLevelScene(int level);
// The level alone. Its big pictures are decoded side by side while the scene is built.
engine::Scene* createBareLevelScene(int level);
// The level's own big pictures (backdrop, hills, course pieces, roadside props and signs).
std::vector<std::string> levelPictures(int level);
// Starts decoding them ahead, e.g. while a result shows before "Next".
void preloadLevelPictures(int level);
// The level a level scene's tag names (tag N + 7), or 0 for any other tag.
int levelFromSceneTag(int tag);
// Every file level `level` (clamped) loads while it is built and played, and the bodies its
// shape files must define.
AssetList levelAssets(int level);
