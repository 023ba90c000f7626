// SPDX-License-Identifier: MIT
// The world as a whole: speed, camera moves, reproducibility, lifetime, stdout.
#include "PhysicsFixture.h"

#include <cstring>
#include <vector>

namespace physics_test {
namespace {

// Checks the world with a level busy enough to mix contacts, a motor, springs and gears. The
// reproducibility tests build that level, step it, flatten the poses into floats, then call
// TearDown and SetUp by hand to repeat the run in a fresh world and compare the bits. Both runs
// must create their objects in the same order for the two lists to match. The other tests cover
// time scaling, gravity, lifetime and ray queries in smaller scenes.
class World : public PhysicsFixture {
protected:
    // A small level: floor, a motor-driven car and a stack of loose boxes.
    void buildLevel() {
        floor();
        const Car car = buildCar();
        // Couples the front wheel to the motor-driven rear one, so both drive the car.
        world->addJoint(PhysicsJointGear::create(car.rear->getPhysicsBody(), car.front->getPhysicsBody(), 1.f, 1.f));
        // The boxes run from (-30, 75) to (33, 166). Each starts 1 unit clear of the one below and
        // 9 to its side, so the stack topples onto the chassis, whose top is at 60.
        for (int i = 0; i < 8; ++i) place(box({12, 12}), {-30.f + 9.f * i, 75.f + 13.f * i});
    }

    std::vector<float> poses() const {
        std::vector<float> out;
        for (PhysicsBody* body : world->getBodies()) {
            out.push_back(body->getPosition().x);
            out.push_back(body->getPosition().y);
            out.push_back(body->getRotation());
        }
        return out;
    }
};

TEST_F(World, SpeedZeroFreezesAndSpeedScalesTheStep) {
    Node* node = place(ball(5), {0, 100});
    world->setSpeed(0.f);
    steps(60);
    EXPECT_FLOAT_EQ(node->getPositionY(), 100.f);
    EXPECT_FLOAT_EQ(node->getPhysicsBody()->getVelocity().y, 0.f);

    world->setSpeed(2.f);
    steps(30);  // one simulated second
    // 30 frames of 1/60 s at speed 2 make one second, in which the ball falls 100 / 2 = 50 from
    // its height of 100. The tolerance covers the error of stepping in whole frames.
    EXPECT_NEAR(node->getPositionY(), 50.f, 2.f);
}

TEST_F(World, GravityIsDesignUnitsPerSecondSquared) {
    EXPECT_EQ(world->getGravity(), Vec2(0, -100));
    world->setGravity({20, 0});
    Node* node = place(ball(5), {0, 0});
    steps(60);
    // Half of 20 times one second squared is 10. An unchanged y shows that the new gravity
    // replaces the old one instead of adding to it.
    EXPECT_NEAR(node->getPositionX(), 10.f, 0.3f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 0.f);
}

TEST_F(World, SameSceneSteppedTwiceGivesBitIdenticalPoses) {
    buildLevel();
    steps(300);
    const std::vector<float> first = poses();
    TearDown();
    SetUp();
    buildLevel();
    steps(300);
    const std::vector<float> second = poses();
    ASSERT_EQ(first.size(), second.size());
    // Compares bits, not values, so even 0 and -0 would differ. The size check above must come
    // first, or memcmp could read past the shorter list.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

TEST_F(World, MovingTheCourseLayerLikeACameraLeavesTheSimulationAlone) {
    buildLevel();
    steps(200);
    const std::vector<float> still = poses();
    TearDown();
    SetUp();
    buildLevel();
    for (int i = 0; i < 200; ++i) {
        // The layer moves before each step, reaching x = -298.5. If its offset entered the bodies'
        // positions, even the rounding would show up in the bits.
        layer->setPosition(-1.5f * i, std::sin(i * 0.1f) * 30.f);
        steps(1);
    }
    const std::vector<float> followed = poses();
    ASSERT_EQ(still.size(), followed.size());
    EXPECT_EQ(std::memcmp(still.data(), followed.data(), still.size() * sizeof(float)), 0);
}

TEST_F(World, SceneGoingAwayTakesItsWorldBodiesAndJoints) {
    buildLevel();
    steps(10);
    RefPtr<Node> kept(layer->getChildren().back());  // a node that outlives the scene
    PhysicsBody* body = kept->getPhysicsBody();
    scene->onExit();
    EXPECT_EQ(body->getWorld(), nullptr);
    layer.reset();
    scene.reset();
    AutoreleasePool::drain();
    // Asked again now that the scene has been released: the body must not keep a pointer to a
    // world that is gone.
    EXPECT_EQ(body->getWorld(), nullptr);
    kept->setPosition(5, 5);
    EXPECT_EQ(body->getPosition(), Vec2(5, 5));

    // TearDown expects a scene.
    scene = Scene::createWithPhysics();
    world = scene->getPhysicsWorld();
    layer = Node::create();
    scene->addChild(layer.get());
}

TEST(WorldOutput, ChipmunkGreetingStaysOffStdout) {
    ::testing::internal::CaptureStdout();
    {
        PhysicsWorld first(nullptr);
        PhysicsWorld second(nullptr);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

// A ray down finds the top of the first body it meets that the filter lets through, where the
// space holds it (a static body moved with its node), and nothing where there is nothing.
TEST_F(World, SegmentQueryFindsTheFirstAcceptedShape) {
    Node* ground = floor(200.f);
    ground->setPosition(0.f, -30.f);
    Node* crate = place(box({20, 20}), {50, 40});
    // The crate falls a little during this step, so its top is compared with its current position
    // below, not with 50.
    steps(1);

    const auto onCrate = world->segmentQueryFirst({50, 500}, {50, -500});
    ASSERT_TRUE(onCrate);
    EXPECT_EQ(onCrate->body, crate->getPhysicsBody());
    EXPECT_NEAR(onCrate->point.y, crate->getPositionY() + 10.f, 0.01f);
    EXPECT_NEAR(onCrate->normal.y, 1.f, 1e-4f);

    const auto onGround = world->segmentQueryFirst({50, 500}, {50, -500}, 0.f,
                                                   [&](PhysicsBody* b) { return b == ground->getPhysicsBody(); });
    ASSERT_TRUE(onGround);
    EXPECT_NEAR(onGround->point.y, -20.f, 0.01f);
    // The filter turns the crate down and the ray goes on to the ground: 520 of its 1000 units, or
    // 0.52, against about 0.45 for the crate.
    EXPECT_GT(onGround->fraction, onCrate->fraction);

    // The floor is 200 wide and spans x from -100 to 100, so a ray at 150 misses it.
    EXPECT_FALSE(world->segmentQueryFirst({150, 500}, {150, -500}));
}

}  // namespace
}  // namespace physics_test
