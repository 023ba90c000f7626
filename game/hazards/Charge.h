// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Geometry.h"
#include "game/hazards/Hazard.h"
#include "game/shapes/AssetList.h"

namespace engine {
class Node;
class UserDefault;
}  // namespace engine

// The TNT charges a wheel sets off under a bridge: a wheel arms the level's clock, which blows
// them up one at a time.
class TNTForBridgeExplosion : public hazards::Part {
public:
    // Every file and body a charge and its blast load.
    static void listFiles(AssetList& out);
    void build(const hazards::Site& site) override;
    // One charge at `position`; `count` is ignored.
    void createExplosiveTNT(engine::Node* parent, int count, engine::Vec2 position);
    // Sound, six debris pieces made at rest from `position` on, and two new explosion effects.
    void explodeExplosiveTNT(engine::Node* parent, engine::Vec2 position);
    // The first charge on `course` a wheel has set off goes up (with "done98878" when `log`);
    // nothing when none is left.
    void explodeFired(engine::Node* course, bool log);

    bool soundEnabled = false;
    engine::UserDefault* settings = nullptr;
};
