// SPDX-License-Identifier: MIT
#pragma once
// What a level holds of the ghost driving beside it: the view of its truck, drawn in the level's
// course, and the ghost's own level. The ghost itself is built above the level.

namespace engine {
class Node;
}
class LevelScene;

class LevelGhost {
public:
    virtual ~LevelGhost() = default;
    virtual engine::Node* view() const = 0;
    virtual LevelScene* level() const = 0;
};
