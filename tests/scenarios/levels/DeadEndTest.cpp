// SPDX-License-Identifier: MIT
// The places where random drivers once left a loaded truck stuck for good, with the clock running
// and no result: a slow truck rolling off the road's end at the terminal, a front wheel stopped
// in a blown charge's shaft, a truck backed into the crane. From each, a driver who backs off and
// throttles gets out. And a charge a truck has set off and stopped over blows without costing a
// load: it throws nothing, and its debris stays in and beside its shaft.
#include "support/GameFixture.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsBody.h"
#include "game/courses/Course.h"
#include "game/input/Controls.h"
#include "game/level/LevelData.h"
#include "game/level/LevelScene.h"
#include "game/level/Levels.h"
#include "game/shapes/Collision.h"
#include "game/shapes/Collision.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace engine;

class DeadEndTest : public GameFixture {
protected:
    // A fresh run of the level, replacing the one before.
    LevelScene* start(int number) {
        Director::getInstance().reset();
        Director::getInstance().runWithScene(createLevelScene(number));
        level = LevelScene::fromScene(Director::getInstance().getRunningScene());
        builder = level ? dynamic_cast<Course*>(level->getCourse()->layer()) : nullptr;
        return level;
    }

    Node* chassis() const { return level->getCourse()->truckChassis(); }
    float chassisX() const { return chassis()->getPositionX(); }
    // The foremost and the hindmost part along the road.
    float frontX() const {
        float x = chassisX();
        for (Node* part : level->getCourse()->truckParts()) x = std::max(x, part->getPositionX());
        return x;
    }
    float backX() const {
        float x = chassisX();
        for (Node* part : level->getCourse()->truckParts()) x = std::min(x, part->getPositionX());
        return x;
    }
    // Where the armed charges stand.
    std::vector<float> charges() const {
        std::vector<float> out;
        for (Node* n : builder->getChildren())
            if (PhysicsBody* body = n->getPhysicsBody();
                body && body->getCategoryBitmask() == collision::kCategoryArmedCharge)
                out.push_back(n->getPositionX());
        return out;
    }

    void drive(bool accelerate, bool reverse, int frames) {
        level->getControls()->setPedals(accelerate, reverse);
        stepFrames(frames);
    }

    // What a careful player does at walking pace: a short press, then rolling to a stop.
    void creepUntil(float frontTarget, int maxPulses = 200) {
        creepWhile([&] { return frontX() < frontTarget; }, maxPulses);
    }
    void creepWhile(const std::function<bool()>& going, int maxPulses = 200) {
        for (int i = 0; i < maxPulses && going(); ++i) {
            drive(true, false, 12);
            drive(false, false, 36);
        }
    }

    // The loaded, resting truck moved as one piece so that its chassis stands at course x `x`,
    // on the road there.
    void moveTruckTo(float x) {
        const std::optional<float> from = builder->roadAt(chassisX());
        const std::optional<float> to = builder->roadAt(x);
        ASSERT_TRUE(from && to) << "no road at x " << x;
        const Vec2 by(x - chassisX(), *to - *from + 2.f);
        std::vector<Node*> moving = level->getCourse()->truckParts();
        for (Node* n : builder->getChildren())
            if (n->getTag() == collision::kTagOnBoard) moving.push_back(n);
        for (Node* n : moving) {
            n->setPosition(n->getPosition() + by);
            if (PhysicsBody* body = n->getPhysicsBody()) {
                body->setVelocity(Vec2());
                body->setAngularVelocity(0.f);
            }
        }
    }

    // Throttle held from here: the run comes to its end, won or lost, and is not left standing.
    bool throttleToAResult(int maxFrames = 60 * 120) {
        level->getControls()->setPedals(true, false);
        return updateUntil(maxFrames, [&] { return level->result() != LevelScene::Result::None; });
    }

    // A fresh run with the load on and at rest, the truck standing at the crane.
    bool startLoaded(int number) {
        if (!start(number)) return false;
        const bool rests = updateUntil(600, [&] { return level->getLoadingHint().settledAt() >= 0; });
        stepFrames(30);
        return rests;
    }

    LevelScene* level = nullptr;
    Course* builder = nullptr;
};

// The road ends level with the dock: a truck rolling off it at walking pace drives on.
TEST_F(DeadEndTest, ASlowTruckRollsFromTheRoadsEndOntoTheDock) {
    for (int number : {1, 2, 9}) {
        SCOPED_TRACE("level " + std::to_string(number));
        ASSERT_TRUE(startLoaded(number));
        moveTruckTo(builder->terrainEnd() - 120.f);
        stepFrames(60);
        const int before = level->fallenLoads;
        creepUntil(builder->terrainEnd() + 40.f);
        drive(true, false, 600);
        EXPECT_EQ(level->result(), LevelScene::Result::Won)
            << "stuck at x " << chassisX() << ", the road ends at " << builder->terrainEnd();
        EXPECT_EQ(level->fallenLoads, before);
    }
}

// A blown charge leaves an empty shaft in the road. A truck that stops with its front wheel over
// it, waits, and then throttles, or backs off first, drives on.
TEST_F(DeadEndTest, AFrontWheelStoppedOverABlownShaftGetsOut) {
    for (int number : {2, 10}) {
        for (int wait : {60, 240}) {
            for (bool backOff : {false, true}) {
                SCOPED_TRACE("level " + std::to_string(number) + ", " + std::to_string(wait) + " frames stopped" +
                             (backOff ? ", backed off" : ""));
                ASSERT_TRUE(startLoaded(number));
                const std::vector<float> shafts = charges();
                ASSERT_FALSE(shafts.empty());
                for (Node* n : builder->getChildren())
                    if (PhysicsBody* body = n->getPhysicsBody();
                        body && body->getCategoryBitmask() == collision::kCategoryArmedCharge)
                        n->setTag(collision::kTagFiredCharge);
                for (std::size_t i = 0; i < shafts.size(); ++i) level->getCourse()->explodeTNT();
                stepFrames(120);
                const float shaft = *std::max_element(shafts.begin(), shafts.end());
                moveTruckTo(shaft - 100.f);
                stepFrames(60);
                creepUntil(shaft);
                drive(false, false, wait);
                if (backOff) drive(false, true, 90);
                drive(false, false, 12);
                drive(true, false, 600);
                EXPECT_GT(chassisX(), shaft + 150.f) << "the front wheel stayed in the shaft";
                EXPECT_TRUE(throttleToAResult());
            }
        }
    }
}

// Backed into the crane until the bed meets it, the truck drives away again.
TEST_F(DeadEndTest, ATruckBackedIntoTheCraneDrivesAway) {
    for (int number : {1, 5, 9}) {
        SCOPED_TRACE("level " + std::to_string(number));
        ASSERT_TRUE(startLoaded(number));
        const float home = chassisX();
        drive(false, true, 300);
        drive(false, false, 60);
        drive(true, false, 900);
        EXPECT_GT(chassisX(), home + 200.f);
        EXPECT_TRUE(throttleToAResult());
    }
}

// Every charge on a road, set off by a creeping truck that then stops with its wheels over it or
// just past it, until well after the blast.
TEST_F(DeadEndTest, AChargeBlownUnderAStoppedTruckCostsNoLoad) {
    int blown = 0;
    for (int number = 1; number <= levelCount(); ++number) {
        ASSERT_NE(start(number), nullptr);
        const std::size_t count = level->levelData().bridgeCharge == BridgeCharge::None ? 0 : charges().size();
        for (std::size_t i = 0; i < count; ++i) {
            for (bool past : {false, true}) {
                ASSERT_TRUE(startLoaded(number));
                const float charge = charges().at(i);
                SCOPED_TRACE("level " + std::to_string(number) + ", charge at x " + std::to_string(charge) +
                             (past ? ", stopped past it" : ", stopped over it"));
                // From the nearest road before it: some charges lie just past a bridge.
                float from = charge - 100.f;
                while (!builder->roadAt(from) && from > charge - 400.f) from -= 20.f;
                if (!builder->roadAt(from)) continue;
                moveTruckTo(from);
                stepFrames(60);
                if (past)
                    creepWhile([&] { return backX() < charge + 10.f; }, 400);
                else
                    creepUntil(charge + 5.f, 400);
                if (level->tntSecond == 10000) continue;  // the wheels passed without touching it
                ++blown;
                // What a jolt of the creep shook off is not the blast's.
                drive(false, false, 0);
                ASSERT_TRUE(updateUntil(600, [&] { return level->elapsedSeconds >= level->tntSecond - 1; }));
                const int before = level->fallenLoads;
                stepFrames(300);
                EXPECT_EQ(level->fallenLoads, before);
            }
        }
    }
    EXPECT_GT(blown, 0);
}
