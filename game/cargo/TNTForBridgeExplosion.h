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
    // Sound, six debris pieces thrown up and out and two new explosion effects, at the top of
    // the charge whose centre was `position`.
    void explodeExplosiveTNT(engine::Node* parent, engine::Vec2 position);

    bool soundEnabled = false;
    engine::UserDefault* settings = nullptr;
    // Half a charge's height: a charge sits down a shaft with only its top at the road, so its
    // blast starts there rather than inside the ground.
    float blastLift = 0.f;
};
