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
    for (const RefPtr<Scene>& companion : companions_) companion->stepPhysics(dt);
}

void Scene::addCompanion(Scene* companion) {
    if (companion && companion != this) companions_.emplace_back(companion);
}

void Scene::removeCompanion(Scene* companion) {
    std::erase_if(companions_, [companion](const RefPtr<Scene>& c) { return c.get() == companion; });
}

}  // namespace engine
