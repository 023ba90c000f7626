// SPDX-License-Identifier: MIT
#include "CargoFixture.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "game/cargo/Ball.h"
#include "game/cargo/Container.h"
#include "game/cargo/IronBall.h"
#include "game/cargo/Orange.h"
#include "game/cargo/Pumpkin.h"
#include "game/cargo/Stone.h"
#include "game/cargo/TNT.h"
#include "game/cargo/WoodenBox.h"

#include <memory>

using namespace engine;

namespace {
// Builds every kind of cargo on a physics course and checks how many items appear, where they
// stand and how they look, then what happens when one is marked as lost. The makers add sprites
// straight to the course, and the tests read them back in the order they were added, so an index
// ties a sprite to its place in the call. A loss is staged by setting an item's tag to 11 by hand;
// boxes and crates start with tag 10. Makers that keep slots are also called twice, to show which
// items a later step can still reach.
std::vector<std::string>* logLines = nullptr;
// The sink is a plain function and can capture nothing, so it finds the test's vector through
// logLines. While that is null, lines are dropped.
void collect(log::Level, const std::string& line) {
    if (logLines) logLines->push_back(line);
}
}  // namespace

class CargoTest : public CargoFixture {};

TEST_F(CargoTest, WoodenBoxesOverlapByHalfTheirWidthAndStopAtFive) {
    const Vec2 p{100, 200};
    WoodenBox().createObjects(course, 7, p);
    const auto items = sprites();
    ASSERT_EQ(items.size(), 5u);
    // The bounding box already includes the scale, so w is the width on the course. Boxes stand at
    // p.x, p.x + 0.5w and so on, the fifth at p.x + 2w.
    const float w = items[0]->getBoundingBox().size.width;
    EXPECT_NEAR(w, imageWidth("woodenBox.png") * 0.1f * gameContentScale(), 1e-3f);
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_FLOAT_EQ(items[i]->getPositionX(), p.x + static_cast<float>(i) * 0.5f * w);
        EXPECT_FLOAT_EQ(items[i]->getPositionY(), p.y);
        EXPECT_EQ(items[i]->getTag(), 10);
        EXPECT_TRUE(items[i]->getPhysicsBody()->isDynamic());
        expectGroundKind(items[i]);
    }
}

TEST_F(CargoTest, CountsOfNothingMakeNothing) {
    for (int count : {0, -3}) {
        WoodenBox().createObjects(course, count, {100, 200});
        Pumpkin().createObjects(course, count, {100, 200});
        Ball().createBalls(course, count, {100, 200});
    }
    // Oranges are made in two passes of half the count, and 1 / 2 rounds down to 0, so a single
    // orange makes nothing.
    Orange().createObjects(course, 1, {100, 200});
    EXPECT_TRUE(sprites().empty());
}

TEST_F(CargoTest, OrangesFillTwoPassesOfACountHalvedDown) {
    const Vec2 p{100, 150};
    struct Case {
        int count;
        std::size_t made;
    };
    for (const Case c : {Case{10, 10}, Case{7, 6}, Case{2, 2}}) {
        SCOPED_TRACE(c.count);
        // Clears the sprites of the previous case, since sprites() lists everything on the course.
        course->removeAllChildren();
        Orange().createObjects(course, c.count, p);
        const auto items = sprites();
        ASSERT_EQ(items.size(), c.made);
        // A count of 7 gives 3 per pass and 6 in all. The whole first pass comes before the
        // second, so items[j] and items[half + j] are the same step of each.
        const std::size_t half = c.made / 2;
        const float b = Sprite::create("orange.png")->getContentSize().height;
        for (std::size_t j = 0; j < half; ++j) {
            EXPECT_TRUE(shows(items[j], "orange.png"));
            EXPECT_TRUE(shows(items[half + j], "orange1.png"));
            // Same starting point in both passes, a column by half the unscaled height.
            EXPECT_EQ(items[j]->getPosition(), items[half + j]->getPosition());
            EXPECT_FLOAT_EQ(items[j]->getPositionY(), p.y + static_cast<float>(j) * 0.5f * b);
            EXPECT_FLOAT_EQ(items[j]->getPositionX(), p.x);
            EXPECT_FLOAT_EQ(items[j]->getScale(), 0.15f * gameContentScale());
        }
    }
}

TEST_F(CargoTest, BallsStartOneStepRightOfThePoint) {
    const Vec2 p{50, 200};
    Ball().createBalls(course, 2, p);
    IronBall().createObjects(course, 6, p);
    const auto items = sprites();
    // Two balls, plus five iron balls out of the six asked for, because that maker stops at five
    // as well.
    ASSERT_EQ(items.size(), 7u);
    const float c = imageWidth("ball.png");
    EXPECT_FLOAT_EQ(items[0]->getPositionX(), p.x + 0.5f * c);
    EXPECT_FLOAT_EQ(items[1]->getPositionX(), p.x + 1.f * c);
    const float ci = imageWidth("ironBall.png");
    // The fifth iron ball has index 4, and counting starts one step to the right: (4 + 1) · 0.5 =
    // 2.5 widths. The width is that of the unscaled picture.
    EXPECT_FLOAT_EQ(items[6]->getPositionX(), p.x + 2.5f * ci);
    EXPECT_FLOAT_EQ(items[6]->getScale(), 0.15f * gameContentScale());
}

TEST_F(CargoTest, ContainerIsOneHalfScaleItem) {
    Container().createObjects(course, 1, {48, 166});
    const auto items = sprites();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->getPosition(), Vec2(48, 166));
    EXPECT_FLOAT_EQ(items[0]->getScale(), 0.5f * gameContentScale());
    EXPECT_TRUE(shows(items[0], "container.png"));
    expectGroundKind(items[0]);
}

TEST_F(CargoTest, StonesShareOneBodyUnderFiveLooks) {
    Stone stone;
    stone.createObjects(course, 5, {100, 200});
    const char* looks[] = {"stone2.png", "stone1.png", "stone1.png", "stone2.png", "stone3.png"};
    const float factors[] = {0.09f, 0.15f, 0.1f, 0.1f, 0.15f};
    const auto items = sprites();
    ASSERT_EQ(items.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(shows(items[i], looks[i])) << i;
        EXPECT_EQ(stone.slots[i], items[i]);
        // One body outline scaled with each item: mass over scale² is the same for all.
        const float s = items[i]->getScale();
        // Mass grows with area, so an outline scaled by s weighs s² times as much. Dividing by s²
        // leaves equal numbers only if all five share one outline and density.
        EXPECT_NEAR(items[i]->getPhysicsBody()->getMass() / (s * s),
                    items[0]->getPhysicsBody()->getMass() / (items[0]->getScale() * items[0]->getScale()), 1.f);
        EXPECT_FLOAT_EQ(s, factors[i] * gameContentScale());
    }
}

TEST_F(CargoTest, APumpkinBreaksOnceAndOnlyFromTheLatestCall) {
    std::vector<std::string> lines;
    logLines = &lines;
    log::setSink(collect);
    Pumpkin pumpkin;
    CargoLoad& load = pumpkin;
    // Level 3 loads two batches of four on one object.
    pumpkin.createObjects(course, 4, {100, 200});
    const auto first = sprites();
    pumpkin.createObjects(course, 4, {100, 220});
    const auto all = sprites();
    ASSERT_EQ(all.size(), 8u);
    // The second call filled the same slots from 0 on, so they now hold the second batch. Slot 4
    // was reached by neither call and stays null.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(pumpkin.slots[i], all[4 + i]);
    EXPECT_EQ(pumpkin.slots[4], nullptr);

    // One pumpkin that no slot holds any more and one that slot 2 holds (all[4 + 2]) are both
    // marked lost. Only the second may change.
    first[1]->setTag(11);
    all[6]->setTag(11);  // slot 2
    load.step(course);
    EXPECT_TRUE(shows(first[1], "pumkine.png")) << "a pumpkin of the first batch keeps its picture";
    EXPECT_EQ(first[1]->getTag(), 11);
    EXPECT_TRUE(shows(all[6], "brokenPumpkin.png"));
    EXPECT_EQ(all[6]->getTag(), 12);
    EXPECT_NE(all[6]->getPhysicsBody(), nullptr);
    // The sink was set before the pumpkins were made, so this also shows that making them logs
    // nothing.
    EXPECT_EQ(lines, std::vector<std::string>{"obj2"});

    // Breaking moved the tag from 11 to 12, so a second step finds nothing marked and logs nothing
    // more.
    load.step(course);
    EXPECT_EQ(lines.size(), 1u) << "broken once";
    // The vector is local to this test. The sink and the pointer must both be let go before it is
    // destroyed, or a later log line would write into it.
    log::setSink(nullptr);
    logLines = nullptr;
}

TEST_F(CargoTest, AStoneLoadIgnoresTheTextureStep) {
    auto stone = std::make_unique<Stone>();
    stone->createObjects(course, 2, {100, 200});
    std::unique_ptr<CargoLoad> load = std::move(stone);
    auto items = sprites();
    items[0]->setTag(11);
    // Called through the base class, as a stone has no picture for a lost item: tag 11 stays and
    // the texture is unchanged.
    load->step(course);
    EXPECT_EQ(items[0]->getTag(), 11);
    EXPECT_TRUE(shows(items[0], "stone2.png"));
}

TEST_F(CargoTest, LaterSmallerCallsOverwriteOnlyTheSlotsTheyReach) {
    TNT tnt;
    tnt.createObjects(course, 5, {100, 200});
    std::vector<Sprite*> crates;
    for (Sprite* s : sprites())
        if (s->getTag() == 10) crates.push_back(s);
    tnt.createObjects(course, 3, {100, 240});
    std::vector<Sprite*> later;
    for (Sprite* s : sprites())
        if (s->getTag() == 10 && std::find(crates.begin(), crates.end(), s) == crates.end()) later.push_back(s);
    ASSERT_EQ(crates.size(), 5u);
    ASSERT_EQ(later.size(), 3u);
    // Three new crates take slots 0 to 2, and slots 3 and 4 still point at the first call's
    // crates. A call does not clear the slots beyond its count.
    const std::array<Sprite*, 5> expected{later[0], later[1], later[2], crates[3], crates[4]};
    EXPECT_EQ(tnt.slots, expected);
}

TEST_F(CargoTest, LoadedCargoSettlesOnAFloorWithoutFallingThrough) {
    // A static floor at y = 100 under a row of boxes and a column of oranges.
    PhysicsBody* floor = PhysicsBody::create();
    floor->addShape(PhysicsShapeBox::create({2000, 40}));
    floor->setDynamic(false);
    Node* ground = Node::create();
    // The box is 40 high and centred on the node, so its top lies at 80 + 20 = 100.
    ground->setPosition(240, 80);
    ground->setPhysicsBody(floor);
    course->addChild(ground);
    WoodenBox().createObjects(course, 3, {100, 160});
    Orange().createObjects(course, 4, {300, 160});
    stepFrames(240);
    // A box may come to rest tilted against an orange, so its box dips a little below its corner.
    for (Sprite* s : sprites()) {
        // The lower bound allows 5 units under the floor's top for tilt and contact overlap. The
        // upper one is the height the items were placed at, so nothing may end up resting above
        // it.
        EXPECT_GT(s->getBoundingBox().getMinY(), 95.f);
        EXPECT_LT(s->getBoundingBox().getMinY(), 160.f);
    }
}
