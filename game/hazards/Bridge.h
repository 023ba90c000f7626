// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Geometry.h"
#include "game/hazards/Hazard.h"
#include "game/shapes/AssetList.h"

#include <array>

namespace engine {
class Node;
class PhysicsWorld;
class Sprite;
}  // namespace engine

// A plank bridge: two static ends and five planks chained by pin joints.
class ClassicBridge : public hazards::Part {
public:
    // Every file and body createBridge loads.
    static void listFiles(AssetList& out);
    // Five planks from the record's place to its end.
    void build(const hazards::Site& site) override;
    // Builds nothing but the shape file unless count is exactly 5.
    void createBridge(engine::Node* parent, int count, engine::PhysicsWorld* world, engine::Vec2 start,
                      engine::Vec2 end);
    // Left end + four times plank 1 + right end, bounding-box widths.
    float returnBridgeSize() const;

    // Left end, right end, planks 1 to 5.
    std::array<engine::Sprite*, 7> parts{};
};
