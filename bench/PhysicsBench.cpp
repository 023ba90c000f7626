// SPDX-License-Identifier: MIT
// One fixed physics step (1/60 s) of a world of 200 dynamic bodies resting in a pile on a floor,
// the busiest a level gets (truck, cargo, bridge planks and debris).
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

Node* place(Node* layer, PhysicsBody* body, Vec2 position) {
    Node* node = Node::create();
    node->setPosition(position);
    node->setPhysicsBody(body);
    layer->addChild(node);
    return node;
}

void stepTwoHundredBodies(benchmark::State& state) {
    RefPtr<Scene> scene(Scene::createWithPhysics());
    Node* layer = Node::create();
    scene->addChild(layer);
    scene->onEnter();
    PhysicsWorld* world = scene->getPhysicsWorld();

    PhysicsBody* floor = PhysicsBody::create();
    floor->addShape(PhysicsShapeBox::create({2000.f, 20.f}, PhysicsMaterial{1.f, 0.f, 0.8f}));
    floor->setDynamic(false);
    place(layer, floor, {500.f, -10.f});
    for (int i = 0; i < 200; ++i) {
        PhysicsBody* body = PhysicsBody::create();
        if (i % 2 == 0)
            body->addShape(PhysicsShapeBox::create({14.f, 10.f}, PhysicsMaterial{1.f, 0.1f, 0.7f}));
        else
            body->addShape(PhysicsShapeCircle::create(6.f, PhysicsMaterial{0.5f, 0.3f, 0.9f}));
        place(layer, body, {200.f + static_cast<float>(i % 40) * 16.f, 20.f + static_cast<float>(i / 40) * 16.f});
    }
    // Let the pile form so the steps measured carry resting contacts.
    for (int frame = 0; frame < 120; ++frame) world->step(1.f / 60.f);

    for (auto _ : state) world->step(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * 200);
    scene->onExit();
    AutoreleasePool::drain();
}

}  // namespace

BENCHMARK(stepTwoHundredBodies)->Unit(benchmark::kMicrosecond);
