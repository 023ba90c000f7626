#pragma once
// Level scenes by number, for the screens that open a level from a scene tag or a button.

namespace engine {
class Scene;
}

// Level 1 … 10 (clamped), with the ghost of its best run when there is one and it is shown.
engine::Scene* createLevelScene(int level);
// The level alone.
engine::Scene* createBareLevelScene(int level);
// The level a level scene's tag names (tag N + 7), or 0 for any other tag.
int levelFromSceneTag(int tag);
