#include "engine/core/Scene.h"

#include "engine/core/Director.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Scene* Scene::create() { return createAutoreleased<Scene>(); }

Scene::Scene() = default;

Scene::~Scene() {
    // Children go first: their bodies leave the world before it is destroyed.
    releaseChildrenNow();
    delete physicsWorld_;
}

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

void Scene::setPhysicsWorld(PhysicsWorld* world) {
    if (world == physicsWorld_) return;
    delete physicsWorld_;
    physicsWorld_ = world;
}

void Scene::stepPhysics(float dt) {
    if (physicsWorld_) physicsWorld_->step(dt);
}

}  // namespace engine
