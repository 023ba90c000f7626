#pragma once
// A scene: the root of what the director shows. A physics scene owns one physics world, stepped by
// the director once per logic frame after the scheduler.

#include "engine/core/Node.h"
#include "engine/core/Ref.h"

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
    // One physics step of dt seconds (the world applies its own speed). No-op without a world.
    void stepPhysics(float dt);
    // A scene whose world is stepped with this one's on every step: a second simulation kept
    // frame for frame beside this one, never shown by the director. The companions share nothing
    // with this scene, so they step on a worker thread while this world steps here; both are done
    // when stepPhysics returns. Retained until this scene goes.
    void addCompanion(Scene* companion);
    void removeCompanion(Scene* companion);

protected:
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    Scene();

private:
    PhysicsWorld* physicsWorld_ = nullptr;
    std::vector<RefPtr<Scene>> companions_;
    class Worker;
    std::unique_ptr<Worker> worker_;
};

}  // namespace engine
