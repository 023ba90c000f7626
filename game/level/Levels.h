#pragma once
// Level scenes by number, for the screens that open a level from a scene tag or a button.

#include "game/shapes/AssetList.h"

namespace engine {
class Scene;
}

// Level 1 … 10 (clamped).
engine::Scene* createLevelScene(int level);
// The level a level scene's tag names (tag N + 7), or 0 for any other tag.
int levelFromSceneTag(int tag);
// Every file level `level` (clamped) loads while it is built and played, and the bodies its
// shape files must define.
AssetList levelAssets(int level);
