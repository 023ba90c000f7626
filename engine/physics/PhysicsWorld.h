#pragma once
// One Chipmunk space per physics scene. Units are design units; bodies use the coordinate space of
// the layer that holds their nodes (all bodies of one world share one parent layer), so moving that
// layer as a camera does not disturb the simulation.
//
// The scene calls step() and deletes the world through virtual calls only, so the core module
// needs no link dependency on this one.

#include "engine/core/Geometry.h"

namespace engine {

class Scene;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene* scene);
    virtual ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Advances the simulation by dt * speed seconds, then moves every attached node to its body.
    virtual void step(float dt);

    void setGravity(const Vec2& gravity);
    Vec2 getGravity() const;
    // Simulation speed factor; 0 freezes the world.
    void setSpeed(float speed) { speed_ = speed; }
    float getSpeed() const { return speed_; }

    Scene* getScene() const { return scene_; }

private:
    Scene* scene_ = nullptr;
    float speed_ = 1.f;
    struct Impl;
    Impl* impl_ = nullptr;
};

}  // namespace engine
