#pragma once
#include "engine/core/Geometry.h"
#include "game/shapes/AssetList.h"

namespace engine {
class Node;
class UserDefault;
}  // namespace engine

// The TNT charge a wheel sets off under a bridge.
class TNTForBridgeExplosion {
public:
    // Every file and body a charge and its blast load.
    static void listFiles(AssetList& out);
    // One charge at `position`; `count` is ignored.
    void createExplosiveTNT(engine::Node* parent, int count, engine::Vec2 position);
    // Sound, six debris pieces made at rest from `position` on, and two new explosion effects.
    void explodeExplosiveTNT(engine::Node* parent, engine::Vec2 position);

    bool soundEnabled = false;
    engine::UserDefault* settings = nullptr;
};
