// SPDX-License-Identifier: MIT
#pragma once
// One truck: a chassis, its wheels on grooves and springs, a motor on the driven wheel, gears,
// optionally a towed wagon or trailer, exhaust particles and looping engine sounds. Driven by
// its TruckSpec. A plain object: its sprites, bodies and joints belong to the parent layer and
// the physics world; it stops its looping sounds when it is destroyed.

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "game/shapes/AssetList.h"
#include "game/vehicles/TruckSpec.h"

#include <vector>

namespace engine {
class Node;
class ParticleSystemQuad;
class PhysicsBody;
class PhysicsJointGear;
class PhysicsJointMotor;
class PhysicsWorld;
class Sprite;
}  // namespace engine

class TruckAssembly {
public:
    explicit TruckAssembly(TruckSpec spec);
    virtual ~TruckAssembly();
    TruckAssembly(const TruckAssembly&) = delete;
    TruckAssembly& operator=(const TruckAssembly&) = delete;

    // Every file and body init and the truck's play load for `spec`.
    static void listFiles(const TruckSpec& spec, AssetList& out);

    void init(engine::PhysicsWorld* world, engine::Node* parent, engine::Vec2 position);
    // False when a picture or a body was missing: such a truck has parts without mass or
    // shape, and its readings mean nothing.
    bool isComplete() const { return complete_; }
    void accelerate(bool on) { accelerating = on; }
    void reverse(bool on) { reversing = on; }
    // Once per frame, before the pedal flags for this frame are set.
    void update();
    // Every half second.
    void updateSmoke();
    // Driven wheel's horizontal velocity, design units/s, truncated.
    int ReturnSpeed() const;
    // Driven wheel's angular velocity (rad/s, counter-clockwise), truncated; 0 with no pedal.
    int ReturnAcceleration() const;
    engine::Vec2 truckPosition() const;

    const TruckSpec& spec() const { return spec_; }
    bool isGearInWorld() const;

    bool soundEnabled = false;
    bool accelerating = false;
    bool reversing = false;
    bool hasMoved = false;
    bool accelSoundOn = false;
    bool reverseSoundOn = false;
    int accelSoundId = 0;
    int reverseSoundId = 0;
    int idleSoundId = 0;
    engine::Size winSize;

    engine::Sprite* bodySprite = nullptr;
    engine::Sprite* frontWheelSprite = nullptr;  // wheels[0]
    engine::Sprite* rearWheelSprite = nullptr;   // the driven wheel
    engine::RefPtr<engine::ParticleSystemQuad> smokeParticles;
    engine::RefPtr<engine::ParticleSystemQuad> gilParticles;
    engine::PhysicsBody* chassisBody = nullptr;
    engine::PhysicsBody* frontWheelBody = nullptr;
    engine::PhysicsBody* rearWheelBody = nullptr;
    engine::PhysicsJointMotor* motorJoint = nullptr;
    engine::PhysicsJointGear* gearJoint = nullptr;

    // Every truck wheel in spec order, and the towed part (nullptr when none).
    std::vector<engine::Sprite*> wheelSprites;
    std::vector<engine::PhysicsBody*> wheelBodies;
    engine::Sprite* towedSprite = nullptr;
    std::vector<engine::Sprite*> towedWheelSprites;
    engine::Sprite* hitchBarSprite = nullptr;

private:
    void preloadSounds();
    void buildTowed(engine::PhysicsWorld* world, engine::Node* parent, engine::Vec2 position);
    void buildTruck(engine::PhysicsWorld* world, engine::Node* parent, engine::Vec2 position);
    void stopAccelSound();
    void stopReverseSound();
    void setGearInForce(bool inForce);

    TruckSpec spec_;
    engine::PhysicsWorld* world_ = nullptr;
    bool complete_ = true;
};
