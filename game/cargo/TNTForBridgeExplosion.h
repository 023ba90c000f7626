#pragma once
#include "engine/core/Geometry.h"

namespace engine {
class Node;
class UserDefault;
}  // namespace engine

// The TNT charge a wheel sets off under a bridge.
class TNTForBridgeExplosion {
public:
    // One charge at `position`; `count` is ignored.
    void createExplosiveTNT(engine::Node* parent, int count, engine::Vec2 position);
    // Sound, six resting debris pieces and two new explosion effects at `position`.
    void explodeExplosiveTNT(engine::Node* parent, engine::Vec2 position);

    bool soundEnabled = false;
    engine::UserDefault* settings = nullptr;
};
