// SPDX-License-Identifier: MIT
#include "game/cargo/CargoFixture.h"

#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/hazards/Bridge.h"
#include "game/hazards/Kinds.h"
#include "game/hazards/MineSwitch.h"

#include <cmath>

using namespace engine;

// Builds rows of stones and planks, a mine switch and a plank bridge in the fixture's course, then
// checks their sprites, bodies and joints. Rows go through the kind list, while the switch and the
// bridge are made by calling their classes directly. What was built is read back from the course's
// sprites, the world's joints or the bridge's own parts, first as laid and then, for the jointed
// obstacles, after the world has run. The course and the content scale are shared within a test,
// so loops that lay several obstacles clear the course between passes.
class ObstaclesTest : public CargoFixture {
protected:
    // The position is the box's middle, so the road surface lies half a height above it: centre y
    // 80 with height 40 gives a top at 100.
    Node* addStaticBox(Vec2 centre, Size size) {
        PhysicsBody* body = PhysicsBody::create();
        body->addShape(PhysicsShapeBox::create(size, PhysicsMaterial{1.f, 0.f, 0.8f}));
        body->setDynamic(false);
        body->setGroup(1);
        Node* n = Node::create();
        n->setPosition(centre);
        n->setPhysicsBody(body);
        course->addChild(n);
        return n;
    }

    // `count` of a kind laid with the course, as the course file's record would lay them.
    void makeRow(const char* kind, int count, Vec2 at) {
        const hazards::Kind* k = hazards::find(kind);
        // A failed ASSERT leaves only this helper, not the test that called it. Callers therefore
        // check the number of sprites before they index them.
        ASSERT_NE(k, nullptr) << kind;
        hazards::Site site;
        // The site's other fields keep their defaults; a row needs no world or end point here.
        site.course = course;
        site.count = count;
        site.at = at;
        k->make()->build(site);
    }

    template <class J>
    std::vector<J*> jointsOf() const {
        // Keeps the order of the world's list, which the bridge test relies on when it takes the
        // first and last pin as the chain's ends.
        std::vector<J*> out;
        for (PhysicsJoint* j : world()->getJoints())
            if (auto* t = dynamic_cast<J*>(j)) out.push_back(t);
        return out;
    }
};

TEST_F(ObstaclesTest, RowsStepByHalfAnUnscaledWidth) {
    struct Row {
        const char* kind;
        const char* image;
        float factor;
        Vec2 anchor;
    };
    const Row rows[] = {
        {"cubicStone", "cubicStone.png", 0.15f, {0.5f, 0.5f}},
        {"triangleStone", "triangleStone.png", 0.15f, {0.5f, 0.5f}},
        {"plank", "woodForBridge.png", 0.3f, {0.f, 0.5f}},
    };
    const Vec2 p{50, 120};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.image);
        // Without this the second pass would find six sprites instead of three.
        course->removeAllChildren();
        makeRow(row.kind, 3, p);
        const auto items = sprites();
        ASSERT_EQ(items.size(), 3u);
        const float w = imageWidth(row.image);
        for (std::size_t i = 0; i < 3; ++i) {
            // The step uses the image's unscaled width although the sprite itself is drawn scaled.
            // With a width of 100 the three would stand at x 50, 100 and 150.
            EXPECT_FLOAT_EQ(items[i]->getPositionX(), p.x + static_cast<float>(i) * 0.5f * w);
            EXPECT_EQ(items[i]->getTag(), 12);
            EXPECT_EQ(items[i]->getAnchorPoint(), row.anchor);
            EXPECT_FLOAT_EQ(items[i]->getScale(), row.factor * gameContentScale());
            expectGroundKind(items[i]);
        }
    }
}

// A level must play the same in any window: rows step by the image width as laid out at the
// default window's content scale, whatever the actual one.
TEST_F(ObstaclesTest, RowSpacingDoesNotDependOnTheWindow) {
    const Vec2 p{50, 120};
    std::vector<float> firstRun;
    // The game's own scale comes first because the first pass supplies the positions the others
    // are compared with. It also means any shape file first loaded here is loaded at that scale,
    // which it then keeps for the whole program.
    for (float f : {gameContentScale(), 1.f, 64.f / 15.f}) {
        SCOPED_TRACE(f);
        setContentScale(f);
        course->removeAllChildren();
        makeRow("cubicStone", 3, p);
        std::vector<float> xs;
        for (Sprite* s : sprites()) xs.push_back(s->getPositionX());
        ASSERT_EQ(xs.size(), 3u);
        if (firstRun.empty()) firstRun = xs;
        for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_FLOAT_EQ(xs[i], firstRun[i]);
    }
    setContentScale(gameContentScale());
}

TEST_F(ObstaclesTest, MineSwitchHoldsTogetherWithCollisionsOn) {
    addStaticBox({240, 80}, {2000, 40});
    MineSwitch extra;
    extra.createMineSwitch(course, world(), {240, 110});
    const auto parts = sprites();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0]->getPosition(), parts[1]->getPosition());
    for (Sprite* part : parts) {
        EXPECT_EQ(part->getTag(), 4);
        EXPECT_EQ(part->getPhysicsBody()->getCategoryBitmask(), 3u);
        EXPECT_EQ(part->getPhysicsBody()->getContactTestBitmask(), 11u);
        EXPECT_EQ(part->getLocalZOrder(), -1);
    }
    // The joints are looked up in the world only after a frame has run.
    stepFrames(1);
    const auto grooves = jointsOf<PhysicsJointGroove>();
    const auto springs = jointsOf<PhysicsJointSpring>();
    ASSERT_EQ(grooves.size(), 2u);
    ASSERT_EQ(springs.size(), 1u);
    // The casts give the list one element type; grooves and springs are different classes and
    // would not deduce to one.
    for (PhysicsJoint* j : {static_cast<PhysicsJoint*>(grooves[0]), static_cast<PhysicsJoint*>(grooves[1]),
                            static_cast<PhysicsJoint*>(springs[0])}) {
        EXPECT_TRUE(j->isCollisionEnabled());
        EXPECT_EQ(j->getBodyA(), parts[0]->getPhysicsBody());
        EXPECT_EQ(j->getBodyB(), parts[1]->getPhysicsBody());
    }
    // With no stiffness the spring pulls towards no rest length, so it cannot be what keeps the
    // stick in place below.
    EXPECT_FLOAT_EQ(springs[0]->getStiffness(), 0.f);

    stepFrames(180);
    // The stick stays on its base: within the grooves' reach, upright.
    const Vec2 base = parts[0]->getPosition();
    const Vec2 stick = parts[1]->getPosition();
    EXPECT_LT(std::fabs(stick.x - base.x), 2.f);
    EXPECT_LT(std::fabs(stick.y - base.y), 8.f);
    // The road's top is at 100, so the limit allows a slight overlap but catches a base that sinks
    // through.
    EXPECT_GT(base.y, 99.f) << "resting on the road";
    EXPECT_LT(std::fabs(parts[1]->getRotation() - parts[0]->getRotation()), 5.f);
}

TEST_F(ObstaclesTest, OnlyAFivePlankBridgeIsBuilt) {
    // Zero and both neighbours of five. A refused bridge must add nothing, which is why the course
    // needs no clearing between passes.
    for (int count : {0, 4, 6}) {
        ClassicBridge bridge;
        bridge.createBridge(course, count, world(), {100, 150}, {300, 150});
        EXPECT_TRUE(sprites().empty()) << count;
        EXPECT_EQ(bridge.returnBridgeSize(), 0.f);
    }
}

TEST_F(ObstaclesTest, BridgeHangsBetweenItsEndsAndCarriesALoad) {
    ClassicBridge bridge;
    const Vec2 start{100, 150};
    const float w = imageWidth("bridgeParticle.png");
    const float s = 0.2f * gameContentScale();
    // The span of the courses' gaps (about 0.57 to 0.6 of the screen width).
    const Vec2 end{start.x + 283.f, 150};
    bridge.createBridge(course, 5, world(), start, end);
    const auto parts = sprites();
    ASSERT_EQ(parts.size(), 7u);
    // The two fixed ends come first in parts and the planks follow from left to right, so plank k
    // is parts[k + 1]: plank 1 is parts[2] and plank 5 is parts[6].
    Sprite* left = bridge.parts[0];
    Sprite* right = bridge.parts[1];
    EXPECT_FALSE(left->getPhysicsBody()->isDynamic());
    EXPECT_FALSE(right->getPhysicsBody()->isDynamic());
    EXPECT_EQ(left->getTag(), Node::INVALID_TAG);
    EXPECT_EQ(right->getTag(), Node::INVALID_TAG);
    EXPECT_EQ(left->getAnchorPoint(), Vec2(0.f, 0.5f));
    EXPECT_EQ(right->getAnchorPoint(), Vec2(1.f, 0.5f));
    for (int k = 1; k <= 5; ++k) {
        Sprite* plank = bridge.parts[static_cast<std::size_t>(k + 1)];
        EXPECT_TRUE(plank->getPhysicsBody()->isDynamic());
        EXPECT_EQ(plank->getTag(), 11);
        expectGroundKind(plank);
    }
    // Planks hang tilted, so their boxes are a little wider than the flat image.
    EXPECT_NEAR(bridge.returnBridgeSize(), 6.f * w * s, 0.05f * 6.f * w * s);

    stepFrames(1);
    const auto pins = jointsOf<PhysicsJointPin>();
    // Seven pieces in a chain have six neighbouring pairs, each with one pin.
    ASSERT_EQ(pins.size(), 6u);
    EXPECT_EQ(pins.front()->getBodyA(), left->getPhysicsBody());
    EXPECT_EQ(pins.back()->getBodyB(), right->getPhysicsBody());
    for (PhysicsJointPin* pin : pins) EXPECT_FALSE(pin->isCollisionEnabled());

    stepFrames(240);
    for (int k = 1; k <= 5; ++k) {
        Sprite* plank = bridge.parts[static_cast<std::size_t>(k + 1)];
        EXPECT_GT(plank->getPositionX(), start.x) << "planks hang between the ends";
        EXPECT_LT(plank->getPositionX(), end.x);
        EXPECT_LT(plank->getPositionY(), start.y + 3.5f);  // pins sit 3 above the centres
        EXPECT_GT(plank->getPositionY(), start.y - 30.f) << "the chain holds";
    }


    // A crate dropped on the middle stays on the bridge.
    PhysicsBody* weight = PhysicsBody::create();
    weight->addShape(PhysicsShapeBox::create({30, 12}, PhysicsMaterial{0.5f, 0.f, 0.8f}));
    weight->setGroup(1);
    Node* crate = Node::create();
    const float midX = 0.5f * (start.x + end.x);
    crate->setPosition(midX, start.y + 30);
    crate->setPhysicsBody(weight);
    course->addChild(crate);
    stepFrames(240);
    EXPECT_GT(crate->getPositionY(), start.y - 20.f);
    EXPECT_NEAR(crate->getPositionX(), midX, 30.f);
}

namespace {
// Where a part's pin at (±20, 3) in its body frame lies in the course.
Vec2 pinOf(const Sprite* part, float side) {
    // Node rotation is in degrees and clockwise, hence the minus sign before the usual
    // counter-clockwise formula. At a rotation of 90 the right pin (20, 3) turns to (3, -20),
    // below the part.
    const float a = -part->getRotation() * 3.14159265f / 180.f;
    const Vec2 local{20.f * side, 3.f};
    return part->getPosition() +
           Vec2(local.x * std::cos(a) - local.y * std::sin(a), local.x * std::sin(a) + local.y * std::cos(a));
}
}  // namespace

// Holes in the chain are rigid gaps a wheel drops through: every link stays short and all six
// are alike, whatever the span the course gives.
TEST_F(ObstaclesTest, BridgeLinksAreShortAndEvenAtEverySpan) {
    for (float span : {250.f, 283.f, 310.f}) {
        ClassicBridge bridge;
        const Vec2 start{100, 150};
        bridge.createBridge(course, 5, world(), start, {start.x + span, 150});
        // Puts the pieces in their order along the span, since parts holds both ends before the
        // planks.
        const Sprite* chain[] = {bridge.parts[0], bridge.parts[2], bridge.parts[3], bridge.parts[4],
                                 bridge.parts[5], bridge.parts[6], bridge.parts[1]};
        float shortest = 1e9f, longest = 0.f;
        for (int i = 0; i < 6; ++i) {
            // From the right pin of one piece to the left pin of the next. This is measured before
            // any frame runs, so it tests the layout and not how the chain settles.
            const float link = pinOf(chain[i], 1.f).distance(pinOf(chain[i + 1], -1.f));
            shortest = std::min(shortest, link);
            longest = std::max(longest, link);
        }
        // Laid flat with its ends at start and end, the chain would leave span - 40 - 5 * 40 for
        // six links: 10 at span 250, about 1.7 each, and 70 at span 310, about 11.7 each.
        EXPECT_GE(shortest, 1.5f) << span;
        EXPECT_LE(longest, 16.f) << span;
        EXPECT_LT(longest - shortest, 0.5f) << span;
        stepFrames(240);
        for (int k = 2; k <= 6; ++k) {
            EXPECT_GT(bridge.parts[static_cast<std::size_t>(k)]->getPositionY(), start.y - 30.f) << span;
        }
        // The next bridge goes in the same place, so this one's pieces must be gone first. Its
        // parts are not read after this.
        for (Node* n : sprites()) n->removeFromParent();
        stepFrames(1);
    }
}
