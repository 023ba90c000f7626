// SPDX-License-Identifier: MIT
#pragma once
// What a hazard kind is to the rest of the game: the name a course file calls it by, when it is
// built, the files it loads, how it builds itself from its record and its share of the level's
// contact rule. Each kind is one file in this folder; Kinds.inc lists them.

#include "engine/core/Geometry.h"
#include "game/level/LevelData.h"
#include "game/shapes/AssetList.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace engine {
class Node;
class PhysicsBody;
class PhysicsWorld;
}  // namespace engine

namespace hazards {

// A mine switch or a bridge needs the world the truck is in, so it is built with the truck
// (after the start sound); most kinds lie there from the start; a plank may do either.
enum class Built { WithCourse, WithTruck, Either };

// One course-file record, its places resolved, and what it is built on.
struct Site {
    engine::Node* course = nullptr;
    engine::PhysicsWorld* world = nullptr;  // the truck's world; nullptr for one built with the course
    int count = 1;
    engine::Vec2 at;
    engine::Vec2 end;  // read only by a kind with an end
    bool withTruck = false;
    // The road's top at course x; nullopt off the road.
    std::function<std::optional<float>(float)> roadAt;
    // Cleared when something the hazard loads cannot be used: the course is then incomplete.
    bool* complete = nullptr;

    // Loads a sound ahead, clearing `complete` when it cannot play.
    void preloadSound(const char* file) const;
};

// A kind's hazards in one course: what they keep from being built until they go off.
class Part {
public:
    virtual ~Part() = default;
    virtual void build(const Site& site) = 0;
};

template <class P>
std::unique_ptr<Part> makePart() {
    return std::make_unique<P>();
}

// A contact that has just begun, as every kind's rule sees it.
struct Contact {
    std::array<engine::PhysicsBody*, 2> bodies{};  // never nullptr
    std::array<engine::Node*, 2> nodes{};          // nullptr for a body on no node

    // Body `i` has `category` and the other body is a wheel.
    bool wheelOn(int i, std::uint32_t category) const;
};

// What a contact rule may read and set in the running level.
struct LevelState {
    const LevelData& data;
    int elapsedSeconds = 0;
    int& chargeSecond;  // the clock's second the charges set off go up
    int& bulbSecond;    // the bulbs go up one a second after this one
    bool soundOn = false;
};

struct Kind {
    const char* name;  // as a course file writes it
    Built built;
    bool hasEnd;  // its record needs "end" (the far side of a bridge)
    void (*listFiles)(AssetList& out);
    std::unique_ptr<Part> (*make)();
    // Its share of the contact-begin rule; nullptr when contacts do nothing to it.
    void (*contact)(const Contact& contact, LevelState& level);
};

}  // namespace hazards
