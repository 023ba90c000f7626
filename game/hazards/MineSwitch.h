// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Geometry.h"
#include "game/hazards/Hazard.h"
#include "game/shapes/AssetList.h"

namespace engine {
class Node;
class PhysicsWorld;
}  // namespace engine

// The mine switch: a wheel presses it once, and the level's clock blows up the bulbs.
class MineSwitch : public hazards::Part {
public:
    // Both parts' pictures and bodies.
    static void listFiles(AssetList& out);
    void build(const hazards::Site& site) override;
    // Base and stick at `position`, held by two grooves and a damping spring added to `world`.
    void createMineSwitch(engine::Node* parent, engine::PhysicsWorld* world, engine::Vec2 position);
};
