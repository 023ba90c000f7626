// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Geometry.h"
#include "game/hazards/Hazard.h"
#include "game/shapes/AssetList.h"

namespace engine {
class Node;
class UserDefault;
}  // namespace engine

// The explosive bulbs of a course, each with a burning fuse; the mine switch starts the clock
// that blows them up one a second.
class ExplosiveBulbs : public hazards::Part {
public:
    // Every file and body the bulbs and their blast load.
    static void listFiles(AssetList& out);
    void build(const hazards::Site& site) override;
    // `count` bulbs (tag 5) in a row, each with a burning fuse.
    void createExplosiveBulb(engine::Node* parent, int count, engine::Vec2 position);
    // Six debris pieces thrown upward, two new explosion effects and the sound.
    void explodeExplosiveBulb(engine::Node* parent, engine::Vec2 position);
    // The first bulb left on `course` goes up; nothing when none is left.
    void explodeNext(engine::Node* course);

    bool soundEnabled = false;
    engine::UserDefault* settings = nullptr;
};
