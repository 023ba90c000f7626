#pragma once
#include "engine/core/Geometry.h"
#include "game/shapes/AssetList.h"

namespace engine {
class Node;
class PhysicsWorld;
class UserDefault;
}  // namespace engine

// Loose planks and stones, the mine switch and the explosive bulbs of a course.
class ExtraPhysicObject {
public:
    // What each maker loads; a bulb's list includes its blast.
    static void listWoodForBridge(AssetList& out);
    static void listCubicStone(AssetList& out);
    static void listTriangleStone(AssetList& out);
    static void listMineSwitch(AssetList& out);
    static void listExplosiveBulb(AssetList& out);

    void createWoodForBridge(engine::Node* parent, int count, engine::Vec2 position);
    void createCubicStone(engine::Node* parent, int count, engine::Vec2 position);
    void createTriangleStone(engine::Node* parent, int count, engine::Vec2 position);
    // Base and stick at `position`, held by two grooves and a damping spring added to `world`.
    void createMineSwitch(engine::Node* parent, engine::PhysicsWorld* world, engine::Vec2 position);
    // `count` bulbs (tag 5) in a row, each with a burning fuse.
    void createExplosiveBulb(engine::Node* parent, int count, engine::Vec2 position);
    // Six debris pieces thrown upward, two new explosion effects and the sound.
    void explodeExplosiveBulb(engine::Node* parent, engine::Vec2 position);

    bool soundEnabled = false;
    engine::UserDefault* settings = nullptr;
};
