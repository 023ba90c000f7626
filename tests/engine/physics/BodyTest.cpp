// SPDX-License-Identifier: MIT
// Bodies and their nodes: poses both ways, scale, mass, shapes.
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

// Drives bodies through their nodes and checks both sides agree: a step moves the node, and
// setting the node's pose or scale reaches the body. The tests place nodes with the fixture's
// helpers, run a number of steps at 60 per second, then read positions, rotations, masses or
// masks. Setup order matters, since forces, limits and masks are set before the steps that should
// show them. The polygon test at the end uses no fixture and no world, so it drains the
// autorelease pool itself.
class Body : public PhysicsFixture {};

TEST_F(Body, FallsUnderGravityAndMovesItsNode) {
    Node* node = place(ball(5), {100, 200});
    steps(60);
    // One second at 100 units/s^2 (semi-implicit Euler lands a little past 50).
    EXPECT_NEAR(node->getPositionY(), 150.f, 1.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.f);
    EXPECT_EQ(node->getPosition(), node->getPhysicsBody()->getPosition());
}

TEST_F(Body, GravityCanBeSwitchedOffPerBody) {
    Node* floating = place(ball(5), {0, 200});
    floating->getPhysicsBody()->setGravityEnable(false);
    Node* falling = place(ball(5), {50, 200});
    // Half a second of gravity drops the ball about 12.9 units, to roughly 187, so the 190 bound
    // leaves room for integration error.
    steps(30);
    EXPECT_FLOAT_EQ(floating->getPositionY(), 200.f);
    EXPECT_LT(falling->getPositionY(), 190.f);
}

TEST_F(Body, MovingOrRotatingTheNodeMovesTheBody) {
    Node* node = place(box({10, 10}), {0, 0});
    PhysicsBody* body = node->getPhysicsBody();
    node->setPosition(30, 40);
    node->setRotation(90);  // clockwise
    EXPECT_EQ(body->getPosition(), Vec2(30, 40));
    EXPECT_NEAR(body->getRotation(), 90.f, 1e-4f);

    body->setGravityEnable(false);
    // Node rotation grows clockwise in degrees while body angular velocity grows anticlockwise in
    // radians. One second at -1 therefore adds 57.3 degrees to the 90 already set, giving about
    // 147.3.
    body->setAngularVelocity(-1.f);  // clockwise, radians per second
    steps(60);
    EXPECT_NEAR(node->getRotation(), 90.f + 180.f / 3.14159265f, 0.01f);
}

TEST_F(Body, StaticBodyMovedByItsNodeCollidesWhereItNowIs) {
    Node* ground = floor(100);
    ground->setPosition(300, -10);  // the floor leaves x = 0
    // Starts half a unit above where a 10-unit box would rest. With no floor left under x = 0 it
    // drops about 51 units in a second, well past the -20 bound.
    Node* falling = place(box({10, 10}), {0, 5.5f});
    Node* onFloor = place(box({10, 10}), {300, 5.5f});
    steps(60);
    EXPECT_LT(falling->getPositionY(), -20.f);
    EXPECT_NEAR(onFloor->getPositionY(), 5.f, 0.5f);
}

TEST_F(Body, ShapesAddMassAndScaleFollowsTheNode) {
    PhysicsBody* body = PhysicsBody::create();
    EXPECT_FLOAT_EQ(body->getMass(), 1.f) << "an empty body has the default mass";
    body->addShape(PhysicsShapeBox::create({10, 10}, {2.f, 0, 0}));
    // The first shape replaces the default mass instead of adding to it: area 100 times density 2
    // gives 200, not 201. The moment is that of a solid box, m(w² + h²) / 12.
    EXPECT_FLOAT_EQ(body->getMass(), 200.f);
    EXPECT_NEAR(body->getMoment(), 200.f * (100 + 100) / 12.f, 0.1f);
    body->addShape(PhysicsShapeCircle::create(1.f, {1.f, 0, 0}, {0, 10}));
    EXPECT_NEAR(body->getMass(), 200.f + 3.14159265f, 1e-3f);

    Node* node = place(body, {0, 100});
    node->setScale(2.f);
    // Doubling both axes multiplies area by four, and mass follows because density stays the same.
    // The explicit setMass below then overrides the computed value.
    EXPECT_NEAR(body->getMass(), 4.f * (200.f + 3.14159265f), 1e-2f);
    body->setMass(50.f);
    EXPECT_FLOAT_EQ(body->getMass(), 50.f);
}

TEST_F(Body, ScaledShapeRestsAtItsScaledSize) {
    floor();
    Node* node = place(box({10, 10}), {0, 10.5f});
    node->setScale(2.f);
    Node* mirrored = place(box({10, 10}), {50, 10.5f});
    // A negative scale on one axis mirrors the outline and reverses its winding, yet the box must
    // still collide as a solid 20 by 20 shape and rest with its centre at 10.
    mirrored->setScaleX(-2.f);
    mirrored->setScaleY(2.f);
    steps(90);
    EXPECT_NEAR(node->getPositionY(), 10.f, 0.5f);
    EXPECT_NEAR(mirrored->getPositionY(), 10.f, 0.5f);
}

TEST_F(Body, MaskSettersReachEveryShapeAndGettersReadTheFirst) {
    PhysicsBody* body = PhysicsBody::create();
    body->addShape(PhysicsShapeCircle::create(2.f));
    body->addShape(PhysicsShapeCircle::create(3.f));
    EXPECT_EQ(body->getCategoryBitmask(), 0xFFFFFFFFu);
    EXPECT_EQ(body->getCollisionBitmask(), 0xFFFFFFFFu);
    EXPECT_EQ(body->getContactTestBitmask(), 0u);
    EXPECT_EQ(body->getGroup(), 0);
    body->setCategoryBitmask(2);
    body->setCollisionBitmask(1);
    body->setContactTestBitmask(10);
    body->setGroup(1);
    for (PhysicsShape* shape : body->getShapes()) {
        EXPECT_EQ(shape->getCategoryBitmask(), 2u);
        EXPECT_EQ(shape->getCollisionBitmask(), 1u);
        EXPECT_EQ(shape->getContactTestBitmask(), 10u);
        EXPECT_EQ(shape->getGroup(), 1);
    }
    // Lookup by tag must find the second shape, not just the first, and an unused tag gives null.
    body->getShapes()[1]->setTag(7);
    EXPECT_EQ(body->getShape(7), body->getShapes()[1]);
    EXPECT_EQ(body->getShape(8), nullptr);
}

TEST_F(Body, VelocityLimitAndDampingSlowTheBody) {
    Node* capped = place(ball(5), {0, 1000});
    // Gravity alone would reach 20 units/s after 0.2 seconds, so the limit has to hold for most of
    // the two-second run.
    capped->getPhysicsBody()->setVelocityLimit(20.f);
    Node* damped = place(ball(5), {100, 1000});
    damped->getPhysicsBody()->setLinearDamping(5.f);
    Node* spun = place(ball(5), {200, 1000});
    spun->getPhysicsBody()->setAngularVelocityLimit(2.f);
    spun->getPhysicsBody()->setAngularVelocity(10.f);
    steps(120);
    EXPECT_NEAR(capped->getPhysicsBody()->getVelocity().y, -20.f, 1e-3f);
    // Terminal speed g / damping = 20 units/s.
    EXPECT_NEAR(damped->getPhysicsBody()->getVelocity().y, -20.f, 2.f);
    EXPECT_FLOAT_EQ(spun->getPhysicsBody()->getAngularVelocity(), 2.f);
}

TEST_F(Body, NoRotationKeepsAngleUnderOffCentreImpulse) {
    Node* locked = place(box({10, 10}), {0, 100});
    locked->getPhysicsBody()->setRotationEnable(false);
    Node* free = place(box({10, 10}), {50, 100});
    // The impulse of 5000 on a mass of 100 gives 50 units/s upward. Applied 5 units right of
    // centre, it also gives the free box about 15 rad/s (25000 over a moment of 1667), while the
    // locked one only rises.
    for (Node* n : {locked, free}) n->getPhysicsBody()->applyImpulse({0, 5000}, {5, 0});
    steps(10);
    EXPECT_FLOAT_EQ(locked->getRotation(), 0.f);
    EXPECT_LT(free->getRotation(), -1.f) << "an upward push on the right turns it anticlockwise";
    EXPECT_GT(locked->getPositionY(), 100.f);
}

TEST_F(Body, StaticBodiesStayAndSwitchingBackMakesThemFall) {
    Node* node = place(box({10, 10}, 1.f, false), {0, 100});
    steps(30);
    EXPECT_FLOAT_EQ(node->getPositionY(), 100.f);
    node->getPhysicsBody()->setDynamic(true);
    // Becoming dynamic must bring back the mass computed from the shape, 10 by 10 at density 1, or
    // gravity and impulses would act on a wrong mass.
    EXPECT_FLOAT_EQ(node->getPhysicsBody()->getMass(), 100.f);
    steps(30);
    EXPECT_LT(node->getPositionY(), 95.f);
}

TEST_F(Body, LeavesTheWorldWithItsNodeAndJoinsWhenEntering) {
    // The local reference keeps the node and its body alive while no parent holds them, so the
    // node can be removed and added again.
    RefPtr<Node> node(Node::create());
    node->setPhysicsBody(ball(5));
    PhysicsBody* body = node->getPhysicsBody();
    EXPECT_EQ(body->getWorld(), nullptr);
    layer->addChild(node.get());
    EXPECT_EQ(body->getWorld(), world);
    layer->removeChild(node.get());
    EXPECT_EQ(body->getWorld(), nullptr);
    EXPECT_TRUE(world->getBodies().empty());

    layer->addChild(node.get());
    ASSERT_EQ(world->getBodies().size(), 1u);
    // Detaching the body while the node stays in the scene must also take it out of the world.
    // Only the world is checked afterwards, as the node no longer keeps the body.
    node->setPhysicsBody(nullptr);
    EXPECT_TRUE(world->getBodies().empty());
}

// Both windings of the 4 by 3 rectangle must give area +12, although a signed area would be -12
// for the clockwise one. Collinear points, repeated points, fewer than three points, a null array
// and a zero radius all yield null instead of a shape.
TEST(PolygonShape, NormalisesWindingAndRejectsDegenerateOutlines) {
    const Vec2 ccw[] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    const Vec2 cw[] = {{0, 0}, {0, 3}, {4, 3}, {4, 0}};
    const Vec2 line[] = {{0, 0}, {1, 1}, {2, 2}};
    const Vec2 repeated[] = {{1, 1}, {1, 1}, {1, 1}, {1, 1}};
    RefPtr<PhysicsShape> a(PhysicsShapePolygon::create(ccw, 4, {1, 0, 0}));
    RefPtr<PhysicsShape> b(PhysicsShapePolygon::create(cw, 4, {1, 0, 0}, {1, 1}));
    ASSERT_TRUE(a && b);
    EXPECT_FLOAT_EQ(a->getArea(), 12.f);
    EXPECT_FLOAT_EQ(b->getArea(), 12.f);
    EXPECT_FLOAT_EQ(b->getMass(), 12.f);
    EXPECT_EQ(PhysicsShapePolygon::create(line, 3), nullptr);
    EXPECT_EQ(PhysicsShapePolygon::create(repeated, 4), nullptr);
    EXPECT_EQ(PhysicsShapePolygon::create(ccw, 2), nullptr);
    EXPECT_EQ(PhysicsShapePolygon::create(nullptr, 4), nullptr);
    EXPECT_EQ(PhysicsShapeCircle::create(0.f), nullptr);
    // Without a fixture to do it, the pool is emptied here; a and b survive the drain through
    // their own references until the scope ends.
    AutoreleasePool::drain();
}

}  // namespace
}  // namespace physics_test
