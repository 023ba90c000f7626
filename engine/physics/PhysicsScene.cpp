// SPDX-License-Identifier: MIT
// Scene::createWithPhysics lives here so that the core module needs no link to Chipmunk.
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Scene* Scene::createWithPhysics() {
    Scene* scene = Scene::create();
    if (!scene) return nullptr;
    scene->setPhysicsWorld(new PhysicsWorld(scene));
    return scene;
}

}  // namespace engine
