// SPDX-License-Identifier: MIT
// Each joint's behaviour, and how joints enter and leave the world.
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

// Each test builds a small scene through the fixture, adds one joint, steps the world in frames of
// 1/60 s and compares positions or velocities with values worked out by hand from the default
// gravity of 100 downwards. Joint anchors are given in each body's own coordinates, so {} is the
// body's own origin. The later tests turn from motion to membership: when a joint is active, which
// world it reports, and what removing a node or passing unusable bodies does.
class Joints : public PhysicsFixture {
protected:
    static float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
    PhysicsBody* anchorAt(Vec2 p) { return place(box({4, 4}, 1.f, false), p)->getPhysicsBody(); }
};

TEST_F(Joints, PositiveMotorRateRollsTheCarTowardsPlusX) {
    floor();
    const Car car = buildCar();
    Node* chassis = car.chassis;
    Node* rear = car.rear;
    PhysicsBody* c = chassis->getPhysicsBody();
    PhysicsJointMotor* motor = car.motor;
    EXPECT_FLOAT_EQ(motor->getRate(), 7.f);

    steps(120);
    EXPECT_GT(chassis->getPositionX(), 50.f);
    // The motor holds chassis spin minus wheel spin at its rate, so the wheel turns 7 slower than
    // the chassis. With y up a negative spin is clockwise, which rolls the car towards plus x.
    EXPECT_NEAR(rear->getPhysicsBody()->getAngularVelocity(), c->getAngularVelocity() - 7.f, 0.05f);

    motor->setRate(-7.f);
    // Five seconds instead of two, because the car must first lose its forward speed.
    steps(300);
    EXPECT_LT(c->getVelocity().x, -20.f) << "a negative rate reverses";
    EXPECT_NEAR(rear->getPhysicsBody()->getAngularVelocity(), c->getAngularVelocity() + 7.f, 0.05f);
}

TEST_F(Joints, GrooveLetsTheAnchorTravelOnlyAlongIt) {
    PhysicsBody* fixed = anchorAt({0, 0});
    Node* wheel = place(ball(3), {0, -10});
    // The groove runs from y -10 to -20 below the fixed body, and the wheel's centre starts at its
    // upper end. Unheld, the sideways speed of 30 would carry it to x = 60 in two seconds.
    world->addJoint(PhysicsJointGroove::create(fixed, wheel->getPhysicsBody(), {0, -10}, {0, -20}, {}));
    wheel->getPhysicsBody()->setVelocity({30, 0});
    steps(120);
    EXPECT_NEAR(wheel->getPositionX(), 0.f, 0.2f);
    EXPECT_NEAR(wheel->getPositionY(), -20.f, 0.2f) << "gravity pulls it to the groove's end";
}

TEST_F(Joints, SpringRestLengthIsTheAnchorsDistanceWhenMade) {
    PhysicsBody* fixed = anchorAt({0, 0});
    Node* weight = place(ball(2, 1.f), {0, -30});
    auto* spring = PhysicsJointSpring::create(fixed, weight->getPhysicsBody(), {}, {}, 400.f, 20.f);
    world->addJoint(spring);
    EXPECT_FLOAT_EQ(spring->getRestLength(), 30.f);
    // Ten seconds let the damping of 20 calm the bouncing, so that the resting height can be
    // measured.
    steps(600);
    // Hangs where the spring's pull k * stretch balances m * g.
    const float stretch = weight->getPhysicsBody()->getMass() * 100.f / 400.f;
    EXPECT_NEAR(weight->getPositionY(), -30.f - stretch, 0.3f);
}

TEST_F(Joints, GearMakesTheBodiesTurnTogether) {
    Node* a = place(ball(5), {0, 0});
    Node* b = place(ball(5), {50, 0});
    for (Node* n : {a, b}) n->getPhysicsBody()->setGravityEnable(false);
    auto* gear = PhysicsJointGear::create(a->getPhysicsBody(), b->getPhysicsBody(), 0.f, 1.f);
    world->addJoint(gear);
    a->getPhysicsBody()->setAngularVelocity(4.f);
    steps(30);
    // The balls are equal and the ratio is 1, so the spin is shared out: 4 and 0 become 2 and 2.
    EXPECT_NEAR(a->getPhysicsBody()->getAngularVelocity(), 2.f, 0.05f);
    EXPECT_NEAR(b->getPhysicsBody()->getAngularVelocity(), 2.f, 0.05f);

    world->removeJoint(gear);
    // Were the gear still working, stopping b would drag a down to about 1; a keeping its 2 shows
    // that it has let go.
    b->getPhysicsBody()->setAngularVelocity(0.f);
    steps(30);
    EXPECT_NEAR(a->getPhysicsBody()->getAngularVelocity(), 2.f, 0.05f) << "uncoupled";
}

TEST_F(Joints, PinKeepsTheDistanceItWasMadeWith) {
    PhysicsBody* fixed = anchorAt({0, 0});
    Node* bob = place(ball(2), {40, 0});
    auto* pin = PhysicsJointPin::create(fixed, bob->getPhysicsBody(), {}, {});
    world->addJoint(pin);
    EXPECT_FLOAT_EQ(pin->getDistance(), 40.f);
    float lowest = 0.f;
    for (int i = 0; i < 120; ++i) {
        // One frame at a time, so the distance is checked all along the swing and not just where
        // it ends.
        steps(1);
        EXPECT_NEAR(distance(bob->getPosition(), {0, 0}), 40.f, 0.5f);
        lowest = std::min(lowest, bob->getPositionY());
    }
    EXPECT_LT(lowest, -39.f) << "it swings down as a pendulum";
}

TEST_F(Joints, LimitKeepsTheDistanceBetweenMinAndMax) {
    PhysicsBody* fixed = anchorAt({0, 0});
    Node* bob = place(ball(2), {0, -10});
    auto* limit = PhysicsJointLimit::create(fixed, bob->getPhysicsBody(), {}, {}, 0.f, 25.f);
    world->addJoint(limit);
    EXPECT_FLOAT_EQ(limit->getMax(), 25.f);
    // The bob starts at 10, inside the range, so it falls freely for 15 units before the limit
    // stops it at 25.
    steps(120);
    EXPECT_NEAR(bob->getPositionY(), -25.f, 0.5f);

    // Zero length holds two points together, as the hitch bar does.
    Node* bar = place(ball(2), {100, 0});
    Node* wagon = place(box({20, 10}), {80, 0});
    // The two hitch points start 5 apart, at x = 80 + 10 = 90 and x = 100 - 5 = 95, so the joint
    // has to pull them together as well as hold them.
    auto* hitch = PhysicsJointLimit::create(wagon->getPhysicsBody(), bar->getPhysicsBody(), {10, 0}, {-5, 0}, 0.f, 0.f);
    // The bar's centre and the wagon's corner both lie 5 from the hitch, so a folding bar of
    // radius 2 would hit the corner and the contact would work against the joint.
    hitch->setCollisionEnable(false);
    world->addJoint(hitch);
    steps(60);
    // Node rotation is in clockwise degrees, while cos and sin take counter-clockwise radians,
    // hence the minus sign. The local anchor is then turned by that angle and added to the
    // position.
    const float angle = -wagon->getRotation() * 3.14159265f / 180.f;
    const Vec2 hitchOnWagon = wagon->getPosition() + Vec2(10 * std::cos(angle), 10 * std::sin(angle));
    const float barAngle = -bar->getRotation() * 3.14159265f / 180.f;
    const Vec2 hitchOnBar = bar->getPosition() + Vec2(-5 * std::cos(barAngle), -5 * std::sin(barAngle));
    EXPECT_LT(distance(hitchOnWagon, hitchOnBar), 0.5f);
}

TEST_F(Joints, JointAddedBeforeItsBodiesEnterWaitsForThem) {
    RefPtr<Node> outside(Node::create());
    Node* a = Node::create();
    Node* b = Node::create();
    a->setPosition(0, 0);
    b->setPosition(30, 0);
    a->setPhysicsBody(box({4, 4}, 1.f, false));
    b->setPhysicsBody(ball(2));
    outside->addChild(a);
    outside->addChild(b);
    auto* pin = PhysicsJointPin::create(a->getPhysicsBody(), b->getPhysicsBody(), {}, {});
    // The parent is not in the scene yet, so neither body is in the world. The joint already
    // reports its world but stays inactive until both have entered.
    world->addJoint(pin);
    EXPECT_FALSE(pin->isActive());
    EXPECT_EQ(pin->getWorld(), world);

    layer->addChild(outside.get());
    EXPECT_TRUE(pin->isActive());
    steps(60);
    EXPECT_NEAR(distance(a->getPosition(), b->getPosition()), 30.f, 0.5f);
}

TEST_F(Joints, RemovingANodeRemovesItsJoints) {
    PhysicsBody* fixed = anchorAt({0, 0});
    Node* bob = place(ball(2), {0, -20});
    auto* pin = PhysicsJointPin::create(fixed, bob->getPhysicsBody(), {}, {});
    world->addJoint(pin);
    ASSERT_EQ(world->getJoints().size(), 1u);
    bob->removeFromParent();
    // The factories hand out auto-released objects and the pool is drained in TearDown, so pin can
    // still be read after the world has dropped it.
    EXPECT_FALSE(pin->isActive());
    EXPECT_EQ(pin->getWorld(), nullptr);
    EXPECT_TRUE(world->getJoints().empty());
    world->removeJoint(pin);  // already out: nothing happens
    pin->removeFromWorld();
    steps(10);
}

TEST_F(Joints, CollisionBetweenJoinedBodiesIsOnByDefault) {
    PhysicsBody* a = PhysicsBody::create();
    PhysicsBody* b = PhysicsBody::create();
    auto* groove = PhysicsJointGroove::create(a, b, {}, {0, 1}, {});
    EXPECT_TRUE(groove->isCollisionEnabled());
    groove->setCollisionEnable(false);
    EXPECT_FALSE(groove->isCollisionEnabled());
    // A joint needs two different bodies: a null one, or the same one twice, gives null instead of
    // a joint.
    EXPECT_EQ(PhysicsJointPin::create(a, nullptr, {}, {}), nullptr);
    EXPECT_EQ(PhysicsJointMotor::create(a, a, 1.f), nullptr);
}

}  // namespace
}  // namespace physics_test
