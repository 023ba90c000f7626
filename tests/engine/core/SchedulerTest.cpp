// SPDX-License-Identifier: MIT
#include "CoreFixture.h"

#include "engine/core/Node.h"

#include <vector>

using namespace engine;

using SchedulerTest = CoreFixture;

// A frame lasts 1/60 second, so one second is 60 frames and half a second is 30. The step fires
// within the frame that completes its interval, not in the one after.
TEST_F(SchedulerTest, IntervalStepsFireOnWholeFrames) {
    Node* n = Node::create();
    scene->addChild(n);
    std::vector<std::uint64_t> seconds, halves;
    float dtSeen = 0.f;
    n->schedule(
        [&](float dt) {
            seconds.push_back(frame());
            dtSeen = dt;
        },
        1.f, "clock");
    n->schedule([&](float) { halves.push_back(frame()); }, 0.5f, "smoke");
    stepFrames(180);
    EXPECT_EQ(seconds, (std::vector<std::uint64_t>{60, 120, 180}));
    EXPECT_EQ(halves, (std::vector<std::uint64_t>{30, 60, 90, 120, 150, 180}));
    // An interval step receives the time of its whole interval, about 60 * 1/60, not the length of
    // one frame.
    EXPECT_NEAR(dtSeen, 1.f, 1e-5f);
}

// Ten frames have passed when the step is scheduled, so it fires at 10 + 60 = 70 and 10 + 120 =
// 130, not at multiples of 60.
TEST_F(SchedulerTest, StepScheduledMidRunCountsFromItsOwnStart) {
    Node* n = Node::create();
    scene->addChild(n);
    std::vector<std::uint64_t> fired;
    stepFrames(10);
    n->schedule([&](float) { fired.push_back(frame()); }, 1.f, "late");
    stepFrames(120);
    EXPECT_EQ(fired, (std::vector<std::uint64_t>{70, 130}));
}

TEST_F(SchedulerTest, OnceStepFiresOnceAfterItsDelay) {
    Node* n = Node::create();
    scene->addChild(n);
    std::vector<std::uint64_t> fired;
    n->scheduleOnce([&](float) { fired.push_back(frame()); }, 1.f, "loading");
    // Runs long enough for three firings, so a step that wrongly repeated would show up.
    stepFrames(200);
    EXPECT_EQ(fired, (std::vector<std::uint64_t>{60}));
    EXPECT_FALSE(n->isScheduled("loading"));
}

TEST_F(SchedulerTest, StepMayUnscheduleItselfAndScheduleOthers) {
    Node* n = Node::create();
    scene->addChild(n);
    int selfRuns = 0, addedRuns = 0;
    n->schedule(
        [&, n](float) {
            ++selfRuns;
            // Both calls change the node's steps while one of them is running. The scheduler must
            // tolerate this without skipping or repeating a step.
            n->unschedule("self");
            n->schedule([&](float) { ++addedRuns; }, "added");
        },
        "self");
    stepFrames(1);
    EXPECT_EQ(selfRuns, 1);
    EXPECT_EQ(addedRuns, 0);  // starts next frame
    stepFrames(3);
    EXPECT_EQ(selfRuns, 1);
    EXPECT_EQ(addedRuns, 3);
}

TEST_F(SchedulerTest, StepMayDestroyAnotherNodeWithSteps) {
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    int bRuns = 0;
    // The step of a runs before that of b in the same frame, so b's step must be dropped even
    // though it was already due.
    a->scheduleOnce([b](float) { b->removeFromParent(); }, 0.f, "kill");
    b->schedule([&](float) { ++bRuns; }, "victim");
    stepFrames(3);
    EXPECT_EQ(bRuns, 0);
}

TEST_F(SchedulerTest, PauseStopsStepsAndKeepsTheirPhase) {
    Node* n = Node::create();
    scene->addChild(n);
    int perFrame = 0;
    std::vector<std::uint64_t> clock;
    n->schedule([&](float) { ++perFrame; }, "frame");
    n->schedule([&](float) { clock.push_back(frame()); }, 1.f, "clock");
    stepFrames(30);
    Director::getInstance().pause();
    stepFrames(100);
    EXPECT_EQ(perFrame, 30);
    EXPECT_TRUE(clock.empty());
    Director::getInstance().resume();
    stepFrames(30);
    EXPECT_EQ(perFrame, 60);
    // Frames are still counted during the pause, but the interval is not: 30 frames before it and
    // 30 after make up the second, at frame 30 + 100 + 30 = 160.
    EXPECT_EQ(clock, (std::vector<std::uint64_t>{160}));
}

TEST_F(SchedulerTest, QueuedFunctionRunsAtTheNextUpdate) {
    int runs = 0;
    Director::getInstance().getScheduler().performFunctionInMainThread([&] { ++runs; });
    // Queuing must not run the function on the spot, even when called from the main thread.
    EXPECT_EQ(runs, 0);
    stepFrames(1);
    EXPECT_EQ(runs, 1);
    stepFrames(1);
    EXPECT_EQ(runs, 1);
}

TEST_F(SchedulerTest, UpdateRunsEveryFrameUntilUnscheduled) {
    struct Counter : Node {
        int updates = 0;
        void update(float) override { ++updates; }
    };
    auto* c = new Counter();
    // Gives up the reference from new. The scene's reference then keeps the counter alive, so its
    // total can be read at the end.
    c->autorelease();
    scene->addChild(c);
    c->scheduleUpdate();
    stepFrames(5);
    c->unscheduleUpdate();
    stepFrames(5);
    EXPECT_EQ(c->updates, 5);
}
