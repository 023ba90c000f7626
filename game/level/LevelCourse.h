// SPDX-License-Identifier: MIT
#pragma once
// What the level scene needs from its course and the course's truck: the one Course class, or in
// tests a small fake.

#include "engine/render/Sprite.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Node;
class PhysicsWorld;
class UserDefault;
}
class TruckAssembly;

class LevelCourse {
public:
    virtual ~LevelCourse() = default;

    // The course layer, built but not yet added to a parent; nullptr when it failed.
    virtual engine::Node* layer() = 0;

    virtual void addTruck(engine::PhysicsWorld* world) = 0;
    virtual void addLoad() = 0;
    virtual void update() = 0;
    virtual int remainingDistance() = 0;
    virtual void explodeTNT() = 0;
    virtual void explodeBulb() = 0;
    virtual void explode() = 0;
    virtual bool soundEnabled() const = 0;
    virtual engine::UserDefault* settings() const = 0;

    // The truck, once addTruck has run.
    virtual bool hasTruck() const = 0;
    // False when the course or its truck was built with a file missing; such a run decides nothing.
    virtual bool isComplete() const { return true; }
    // The truck's chassis sprite (its body carries the chassis' motion); nullptr before addTruck.
    virtual engine::Node* truckChassis() const = 0;
    // What the load rides on: the towed part of a truck that has one, else the chassis.
    virtual engine::Node* loadBed() const { return truckChassis(); }
    virtual void truckUpdate() = 0;
    virtual void accelerate(bool on) = 0;
    virtual void reverse(bool on) = 0;
    virtual int ReturnAcceleration() = 0;
    virtual int ReturnSpeed() = 0;
    virtual void updateSmoke() = 0;
    // The truck's pictures in drawing order (towed part first, chassis, wheels); empty before
    // addTruck.
    virtual std::vector<engine::Node*> truckParts() const { return {}; }
    // The lowest the top of the ground the wheels roll on gets between the layer's x `from` and
    // `to`, counting only what is at or above `floor`; nullopt when none of it is.
    virtual std::optional<float> lowestRoad(float from, float to, float floor) const {
        (void)from, (void)to, (void)floor;
        return std::nullopt;
    }
    // Whether a child of the layer is fixed ground (a terrain piece, the crane, the terminal)
    // rather than something on it (the truck, its loads, a hazard).
    virtual bool isGround(const engine::Node* node) const {
        (void)node;
        return false;
    }
    // The truck itself; nullptr before addTruck.
    virtual TruckAssembly* truckAssembly() const { return nullptr; }
    // How its holder lets go of it: a course that is a node of the scene's tree is released, a
    // plain one deleted.
    virtual void discard() { delete this; }
};

struct DiscardCourse {
    void operator()(LevelCourse* course) const {
        if (course) course->discard();
    }
};
using OwnedCourse = std::unique_ptr<LevelCourse, DiscardCourse>;
