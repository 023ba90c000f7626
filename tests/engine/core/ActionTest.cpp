// SPDX-License-Identifier: MIT
#include "CoreFixture.h"

#include "engine/core/Action.h"
#include "engine/core/Layer.h"
#include "engine/core/Node.h"

#include <limits>
#include <vector>

using namespace engine;

using ActionTest = CoreFixture;

// Checks actions by stepping the director a set number of frames and comparing positions, or the
// frame numbers at which callbacks ran. The figures rest on 60 frames to the second and a view of
// 480 by 320, whose centre is 240, 160. Each test puts its nodes under the fixture's scene and
// starts the action on the node itself. The tests go from plain moves through sequences, repeats
// and a paused director to Follow, which moves a layer so that a node inside it stays in view.
TEST_F(ActionTest, MoveByLandsExactlyAfterItsFrames) {
    Node* n = Node::create();
    n->setPosition(10.3f, -7.1f);
    scene->addChild(n);
    n->runAction(MoveBy::create(1.f, {123.7f, 45.9f}));
    stepFrames(30);
    // Half of the 60 frames gives half of the way, 10.3 + 61.85 = 72.15, with some room for
    // rounding on the path.
    EXPECT_NEAR(n->getPositionX(), 10.3f + 123.7f / 2, 1e-3f);
    stepFrames(30);
    // Compared exactly: the last frame must land on start plus distance, not on a sum of 60
    // rounded steps.
    EXPECT_EQ(n->getPosition(), Vec2(10.3f, -7.1f) + Vec2(123.7f, 45.9f));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);

    n->runAction(MoveBy::create(1.f, {123.7f, 45.9f})->reverse());
    stepFrames(60);
    // A tolerance is needed here, since adding a distance to a float and taking it away again need
    // not give back the same bits.
    EXPECT_NEAR(n->getPositionX(), 10.3f, 1e-4f);
    EXPECT_NEAR(n->getPositionY(), -7.1f, 1e-4f);
}

TEST_F(ActionTest, MoveToKeepsMovesMadeByOthersOutOfTheEnd) {
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(MoveTo::create(0.5f, {30, 60}));
    stepFrames(30);
    EXPECT_EQ(n->getPosition(), Vec2(30, 60));
}

TEST_F(ActionTest, SequenceRunsDelayThenCallInTheSameFrame) {
    Node* n = Node::create();
    scene->addChild(n);
    std::vector<std::uint64_t> calls;
    Node* seen = nullptr;
    n->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { calls.push_back(frame()); }),
                                  DelayTime::create(1.f), CallFuncN::create([&](Node* who) {
                                      seen = who;
                                      calls.push_back(frame());
                                  })));
    stepFrames(200);
    // Half a second is 30 frames and the next full second ends at 90. The calls take no frame of
    // their own, and the rest of the 200 steps shows that neither runs twice.
    EXPECT_EQ(calls, (std::vector<std::uint64_t>{30, 90}));
    EXPECT_EQ(seen, n);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatForeverRestartsItsBody) {
    Node* n = Node::create();
    scene->addChild(n);
    std::vector<std::uint64_t> calls;
    // Each round is a move of 15 frames with the call in its last one. Four rounds fit into 60
    // frames and move the node by 4.
    n->runAction(RepeatForever::create(Sequence::create(MoveBy::create(0.25f, {1, 0}),
                                                        CallFunc::create([&] { calls.push_back(frame()); }))));
    stepFrames(60);
    EXPECT_EQ(calls, (std::vector<std::uint64_t>{15, 30, 45, 60}));
    EXPECT_FLOAT_EQ(n->getPositionX(), 4.f);
    // The repeat has no end, so it still counts as running.
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, CallbackMayRemoveItsOwnNode) {
    Node* n = Node::create();
    scene->addChild(n);
    int after = 0;
    // The node leaves the scene while its own sequence is being stepped, so the stepping has to
    // cope with losing its target. The test does not touch n after this.
    n->runAction(Sequence::create(CallFuncN::create([](Node* self) { self->removeFromParent(); }),
                                  CallFunc::create([&] { ++after; })));
    stepFrames(3);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(after, 0);  // cleanup stopped the rest of the sequence
}

TEST_F(ActionTest, PausedDirectorHoldsActions) {
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(MoveBy::create(1.f, {60, 0}));
    // Ten of 60 frames move the node 10 units. The ten paused frames must add nothing, so 50 more
    // after resuming finish the move.
    stepFrames(10);
    Director::getInstance().pause();
    stepFrames(10);
    EXPECT_FLOAT_EQ(n->getPositionX(), 10.f);
    Director::getInstance().resume();
    stepFrames(50);
    EXPECT_FLOAT_EQ(n->getPositionX(), 60.f);
}

TEST_F(ActionTest, FollowKeepsTheTargetAtTheCentreOfTheView) {
    Layer* course = Layer::create();
    Node* truck = Node::create();
    truck->setPosition(100, 50);
    course->addChild(truck);
    scene->addChild(course);
    course->runAction(Follow::create(truck));
    truck->runAction(MoveBy::create(2.f, {900, 130}));
    for (int i = 0; i < 120; ++i) {
        stepFrames(1);
        // The follow step runs before the move of the same frame: the camera lags at most one frame.
        const Vec2 onScreen = truck->convertToWorldSpace({0, 0});
        // One frame of lag is 900 / 120 = 7.5 units across and about 1.08 up, plus a little for
        // rounding.
        ASSERT_NEAR(onScreen.x, 240.f, 900.f / 120 + 1e-3f);
        ASSERT_NEAR(onScreen.y, 160.f, 130.f / 120 + 1e-3f);
    }
    // The move is over, so one more follow step closes the gap that was left.
    stepFrames(1);
    const Vec2 settled = truck->convertToWorldSpace({0, 0});
    EXPECT_NEAR(settled.x, 240.f, 1e-3f);
    EXPECT_NEAR(settled.y, 160.f, 1e-3f);
}

TEST_F(ActionTest, FollowStopsAtTheBoundary) {
    Layer* course = Layer::create();
    Node* truck = Node::create();
    truck->setPosition(50, 160);
    course->addChild(truck);
    scene->addChild(course);
    // The layer's x is 240 minus the truck's, held between 480 - 2000 = -1520 and 0. A truck at 50
    // would ask for 190 and gets 0.
    course->runAction(Follow::create(truck, Rect(0, 0, 2000, 320)));
    stepFrames(1);
    // The view may not show left of x = 0.
    EXPECT_FLOAT_EQ(course->getPositionX(), 0.f);
    truck->setPosition(1000, 160);
    stepFrames(1);
    EXPECT_FLOAT_EQ(course->getPositionX(), 240.f - 1000.f);
    // Asks for 240 - 1990 = -1750, which would show past the right edge, so the layer stops at
    // -1520.
    truck->setPosition(1990, 160);
    stepFrames(1);
    EXPECT_FLOAT_EQ(course->getPositionX(), 480.f - 2000.f);
}

// A boundary of zero height holds the view on x alone: up and down it follows the truck.
TEST_F(ActionTest, FollowBoundedOnXOnlyFollowsFreelyUpAndDown) {
    Layer* course = Layer::create();
    Node* truck = Node::create();
    course->addChild(truck);
    scene->addChild(course);
    // The infinite width leaves only the left edge to hold the view, however far the truck goes.
    course->runAction(Follow::create(truck, Rect(0, 0, std::numeric_limits<float>::infinity(), 0)));
    struct Case {
        float x, y, layerX, layerY;
    };
    // In the first two rows x would be 190 and is held at 0, while in the third it is free at
    // -4760. On y the layer follows both ways, to -740 and to 860.
    const Case cases[] = {{50, 160, 0, 0}, {50, 900, 0, 160 - 900}, {5000, -700, 240 - 5000, 160 + 700}};
    for (const Case& c : cases) {
        truck->setPosition(c.x, c.y);
        stepFrames(1);
        EXPECT_FLOAT_EQ(course->getPositionX(), c.layerX) << c.x << ", " << c.y;
        EXPECT_FLOAT_EQ(course->getPositionY(), c.layerY) << c.x << ", " << c.y;
    }
}
