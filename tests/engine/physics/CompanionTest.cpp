// SPDX-License-Identifier: MIT
// A companion scene: a second world stepped on a worker beside the running scene's, its nodes on a
// timeline of their own. Both scenes here hold the same ball, kicked up by a scheduled step, so
// the companion matches the running scene frame for frame only if its steps, its world and its
// nodes keep the running scene's order and pace.
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

struct Court {
    Scene* scene = nullptr;
    Node* ball = nullptr;
    int steps = 0;
};

// A ball that falls and is kicked up on every 20th step of its scheduler.
Court buildCourt() {
    Court court;
    court.scene = Scene::createWithPhysics();
    Node* layer = Node::create();
    court.scene->addChild(layer);
    court.ball = Node::create();
    court.ball->setPosition({0.f, 200.f});
    PhysicsBody* body = PhysicsBody::create();
    body->addShape(PhysicsShapeCircle::create(5.f, PhysicsMaterial{1.f, 0.f, 0.5f}));
    court.ball->setPhysicsBody(body);
    layer->addChild(court.ball);
    return court;
}

void kickEvery20th(Court& court) {
    court.ball->schedule(
        [&court](float) {
            if (++court.steps % 20 == 0) court.ball->getPhysicsBody()->setVelocity({3.f, 60.f});
        },
        "kick");
}

class CompanionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director& d = Director::getInstance();
        d.reset();
        d.setDesignResolutionSize(480, 320);
        d.setContentScaleFactor(1.f);
    }
    void TearDown() override { Director::getInstance().reset(); }
};

TEST_F(CompanionTest, StepsFrameForFrameWithTheRunningSceneOnItsOwnTimeline) {
    Director& d = Director::getInstance();
    Court player = buildCourt();
    kickEvery20th(player);
    d.runWithScene(player.scene);

    Director::Timeline timeline;
    Court companion;
    {
        Director::UseTimeline apart(timeline);
        companion = buildCourt();
        kickEvery20th(companion);
        companion.scene->onEnter();
    }
    const RefPtr<Scene> keep(companion.scene);
    // Read here while its world steps ahead.
    companion.scene->getPhysicsWorld()->keepNodesApart({companion.ball});
    EXPECT_TRUE(timeline.scheduler.isScheduled(companion.ball, "kick"));
    EXPECT_FALSE(d.getScheduler().isScheduled(companion.ball, "kick")) << "on the director's own steps";
    player.scene->addCompanion(companion.scene, timeline);

    for (int frame = 1; frame <= 90; ++frame) {
        d.stepFrame();
        // Its next frame's steps ran at the end of this one, before its world went ahead.
        ASSERT_EQ(companion.steps, player.steps + 1) << "frame " << frame;
        // Bit for bit: the same world stepped the same way, its node moved when the player's was.
        ASSERT_EQ(companion.ball->getPosition(), player.ball->getPosition()) << "frame " << frame;
        ASSERT_EQ(companion.ball->getRotation(), player.ball->getRotation()) << "frame " << frame;
    }
    EXPECT_GT(player.ball->getPositionY(), 0.f) << "the kicks kept it up";

    // Paused, it neither moves nor steps; gone, it steps no more.
    d.pause();
    const Vec2 held = companion.ball->getPosition();
    const int steps = companion.steps;
    d.stepFrame();
    EXPECT_EQ(companion.ball->getPosition(), held);
    EXPECT_EQ(companion.steps, steps);
    d.resume();
    player.scene->removeCompanion(companion.scene);
    d.stepFrame();
    d.stepFrame();
    EXPECT_EQ(companion.steps, steps);
    Director::UseTimeline apart(timeline);
    companion.scene->onExit();
    companion.scene->cleanup();
}

}  // namespace
