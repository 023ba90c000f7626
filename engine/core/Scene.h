// SPDX-License-Identifier: MIT
#pragma once
// A scene: the root of what the director shows. A physics scene owns one physics world, stepped by
// the director once per logic frame after the scheduler.

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class PhysicsWorld;

class Scene : public Node {
public:
    static Scene* create();
    // A scene with its own physics world (defined by the physics module).
    static Scene* createWithPhysics();
    ~Scene() override;
    bool init() override;

    PhysicsWorld* getPhysicsWorld() const { return physicsWorld_; }
    // Takes ownership; the world is destroyed with the scene.
    void setPhysicsWorld(PhysicsWorld* world);
    // One physics step of dt seconds (the world applies its own speed; no-op without a world).
    void stepPhysics(float dt);
    // A scene kept frame for frame beside this one, never shown by the director: a second
    // simulation whose nodes run on `timeline` (their own steps and actions) and whose world
    // shares nothing with this one. Its world steps a frame ahead on a worker thread, from the
    // end of one of this scene's steps to the end of the next, while the game draws, waits and
    // runs its own frame; its steps and actions run here between, and its nodes move to its
    // bodies when this world's do. Retained until this scene goes; the timeline must outlive its
    // use here.
    void addCompanion(Scene* companion, Director::Timeline& timeline);
    void removeCompanion(Scene* companion);

protected:
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    Scene();

private:
    PhysicsWorld* physicsWorld_ = nullptr;
    struct Companion {
        RefPtr<Scene> scene;
        Director::Timeline* timeline;
    };
    std::vector<Companion> companions_;
    std::function<void()> companionsJob_;
    float companionsDt_ = 0.f;
    bool companionsAhead_ = false;
    void startCompanionFrame(float dt);
    void finishCompanions();
    class Worker;
    std::unique_ptr<Worker> worker_;
};

}  // namespace engine
