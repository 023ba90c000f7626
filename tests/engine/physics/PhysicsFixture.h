// SPDX-License-Identifier: MIT
#pragma once
// A physics scene with one layer (the course) that holds every body, entered as if running.

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace physics_test {

using namespace engine;

inline constexpr float kFrame = 1.f / 60.f;

class PhysicsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::createWithPhysics();
        ASSERT_NE(scene.get(), nullptr);
        world = scene->getPhysicsWorld();
        ASSERT_NE(world, nullptr);
        layer = Node::create();
        scene->addChild(layer.get());
        scene->onEnter();
    }

    void TearDown() override {
        scene->onExit();
        layer.reset();
        scene.reset();
        AutoreleasePool::drain();
    }

    void steps(int frames) {
        for (int i = 0; i < frames; ++i) world->step(kFrame);
    }

    // A node in the course carrying `body`, its anchor at `position`.
    Node* place(PhysicsBody* body, Vec2 position) {
        Node* node = Node::create();
        node->setPosition(position);
        node->setPhysicsBody(body);
        layer->addChild(node);
        return node;
    }

    static PhysicsBody* box(Size size, float density = 1.f, bool dynamic = true) {
        PhysicsBody* body = PhysicsBody::create();
        body->addShape(PhysicsShapeBox::create(size, PhysicsMaterial{density, 0.f, 0.8f}));
        body->setDynamic(dynamic);
        return body;
    }

    static PhysicsBody* ball(float radius, float density = 1.f) {
        PhysicsBody* body = PhysicsBody::create();
        body->addShape(PhysicsShapeCircle::create(radius, PhysicsMaterial{density, 0.f, 0.9f}));
        return body;
    }

    // A static floor whose top is at y = 0.
    Node* floor(float width = 2000.f) { return place(box({width, 20.f}, 1.f, false), {0.f, -10.f}); }

    // A chassis on two wheels held by grooves and springs, as the trucks are built; the rear
    // wheel is driven by a motor of rate 7.
    struct Car {
        Node* chassis;
        Node* rear;
        Node* front;
        PhysicsJointMotor* motor;
    };
    Car buildCar() {
        Car car{place(box({120, 20}), {0, 50}), place(ball(14), {-48, 24}), place(ball(14), {60, 24}), nullptr};
        PhysicsBody* c = car.chassis->getPhysicsBody();
        PhysicsBody* front = car.front->getPhysicsBody();
        PhysicsBody* rear = car.rear->getPhysicsBody();
        world->addJoint(PhysicsJointGroove::create(c, front, {60, -20}, {60, -30}, {}));
        world->addJoint(PhysicsJointGroove::create(c, rear, {-48, -20}, {-48, -30}, {}));
        world->addJoint(PhysicsJointSpring::create(c, front, {60, -20}, {}, 75000, 0.7f));
        world->addJoint(PhysicsJointSpring::create(c, rear, {-48, -20}, {}, 100000, 0.7f));
        car.motor = PhysicsJointMotor::create(c, rear, 7.f);
        world->addJoint(car.motor);
        return car;
    }

    RefPtr<Scene> scene;
    RefPtr<Node> layer;
    PhysicsWorld* world = nullptr;
};

}  // namespace physics_test
