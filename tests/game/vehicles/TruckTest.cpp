// SPDX-License-Identifier: MIT
#include "support/GameFixture.h"

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Sprite.h"
#include "game/vehicles/TruckAssembly.h"

#include <cmath>
#include <functional>
#include <ostream>
#include <memory>

using namespace engine;

namespace {

// Runs the same checks over four trucks built from TruckAssembly specs, then checks fixed data of
// single trucks. The TruckTest cases take a TruckCase row with the values expected of that truck,
// call place() to build a road with the truck above it, and work the pedals through accelerate()
// and reverse(). Tests that call only update() look at the control logic, while those that use
// drive() also step the physics world and look at motion. TruckPartsTest builds its trucks
// straight from the specs, without a road.
constexpr float kGroundTop = 100.f;

struct TruckCase {
    const char* name;
    // A factory and not a truck, so nothing is built until place() calls it and each call gives a
    // fresh truck.
    std::function<std::unique_ptr<TruckAssembly>()> make;
    // Motor rates: the one set by the first driven update, the one where climbing ends, and the
    // one set at once in reverse.
    float start, cap, reverse;
    // True where the first pedal press takes the front gear joint out of the world, which leaves
    // the front wheel running free.
    bool gearGoes;
    float accelVolume;
    // True where updateSmoke() changes the smoke's horizontal gravity; otherwise it keeps the
    // value it was loaded with.
    bool smokeGravity;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failures instead of
// raw bytes, so it must stay in the namespace of TruckCase.
void PrintTo(const TruckCase& c, std::ostream* os) { *os << c.name; }

// The result of byName is dereferenced unchecked, so each name here must be one it knows.
const TruckCase kTrucks[] = {
    {"Millitry", [] { return std::make_unique<TruckAssembly>(*truck_specs::byName("millitry")); }, 7, 13, -7, true, 1.f,
     true},
    {"Kamas", [] { return std::make_unique<TruckAssembly>(*truck_specs::byName("kamas")); }, 7, 13, -7, true, 0.7f,
     false},
    {"Wagon", [] { return std::make_unique<TruckAssembly>(*truck_specs::byName("wagon")); }, 7, 13, -7, false, 1.f,
     true},
    {"Tailer", [] { return std::make_unique<TruckAssembly>(*truck_specs::byName("tailer")); }, 8, 14, -8, false, 1.f,
     true},
};

class TruckTest : public GameFixture, public ::testing::WithParamInterface<TruckCase> {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        setContentScale(gameContentScale());
    }
    // The truck stops its sounds while the recording backend is still in place.
    void TearDown() override {
        truck.reset();
        GameFixture::TearDown();
    }

    // A flat static road whose top is at kGroundTop, and the truck placed above it.
    TruckAssembly& place(Vec2 at = {240.f, kGroundTop + 120.f}) {
        Node* course = startPhysicsScene();
        PhysicsBody* body = PhysicsBody::create();
        body->addShape(PhysicsShapeBox::create({6000.f, 40.f}, PhysicsMaterial{1.f, 0.f, 1.f}));
        body->setDynamic(false);
        body->setGroup(1);
        ground = Node::create();
        // The box is 40 high and centred on its node, so a centre 20 below kGroundTop puts the
        // upper face at 80 + 20 = 100.
        ground->setPosition(at.x, kGroundTop - 20.f);
        ground->setPhysicsBody(body);
        course->addChild(ground);
        // Assigning destroys the truck of an earlier place() call, after the new one is
        // constructed but before it is initialised.
        truck = GetParam().make();
        truck->init(world(), course, at);
        return *truck;
    }

    float rate() const { return truck->motorJoint->getRate(); }

    // update() runs before the pedals are set, so a pedal set in one frame is first seen by
    // update() in the next. The pedals also stay as they are when the loop ends, so the last
    // setting carries over into whatever the test does next.
    void drive(bool accelerate, bool reverse, int frames) {
        for (int i = 0; i < frames; ++i) {
            truck->update();
            truck->accelerate(accelerate);
            truck->reverse(reverse);
            stepFrames(1);
        }
    }

    // The tests step one frame before they call this, so that joints added or removed by the truck
    // are reflected in the world's list.
    int gearsInWorld() const {
        int n = 0;
        for (PhysicsJoint* j : world()->getJoints())
            if (dynamic_cast<PhysicsJointGear*>(j)) ++n;
        return n;
    }

    Node* ground = nullptr;
    std::unique_ptr<TruckAssembly> truck;
};

// GoogleTest appends this to the test name, so names in kTrucks must be unique and hold only
// letters, digits and underscores.
std::string caseName(const ::testing::TestParamInfo<TruckCase>& info) { return info.param.name; }

}  // namespace

TEST_P(TruckTest, MotorRateFollowsThePedals) {
    const TruckCase& c = GetParam();
    TruckAssembly& t = place();
    EXPECT_FLOAT_EQ(rate(), 0.4f);
    // The level's first frame has no pedal: that idle step clears the initial rate.
    t.update();
    EXPECT_FLOAT_EQ(rate(), 0.f);

    t.accelerate(true);
    t.update();
    EXPECT_FLOAT_EQ(rate(), c.start);
    t.update();
    // The sum is formed in double and then narrowed, so that the expected value is rounded just
    // once.
    EXPECT_FLOAT_EQ(rate(), static_cast<float>(static_cast<double>(c.start) + 0.01));
    // Far more steps than needed: from 7.01 to 13 at 0.01 each takes about 600.
    for (int i = 0; i < 1000; ++i) t.update();
    EXPECT_GE(rate(), c.cap);
    // The last step may overshoot the cap by up to 0.01; the other 0.001 leaves room for rounding.
    EXPECT_LT(rate(), c.cap + 0.011f);

    t.accelerate(false);
    t.reverse(true);
    t.update();
    EXPECT_FLOAT_EQ(rate(), c.reverse);

    // Straight from reverse to accelerate drives forward at once, not backwards while the rate
    // climbs up from the reverse rate by its small step.
    t.reverse(false);
    t.accelerate(true);
    t.update();
    EXPECT_FLOAT_EQ(rate(), c.start);

    // The accelerator is still held here, and both pedals together give a rate of 0.
    t.reverse(true);
    t.update();
    EXPECT_FLOAT_EQ(rate(), 0.f);

    t.accelerate(false);
    t.reverse(false);
    t.update();
    EXPECT_FLOAT_EQ(rate(), 0.f);
    t.accelerate(true);
    t.update();
    EXPECT_FLOAT_EQ(rate(), c.start) << "an idle step resets the rate, so driving restarts at the start rate";
}

TEST_P(TruckTest, GearLeavesAtTheFirstPressOnlyWhereItShould) {
    const TruckCase& c = GetParam();
    TruckAssembly& t = place();
    stepFrames(1);
    const int gears = gearsInWorld();
    // Comparing through std::string compares the characters; two const char pointers would be
    // compared by address.
    EXPECT_EQ(gears, c.name == std::string("Kamas") ? 2 : 1);
    ASSERT_TRUE(t.isGearInWorld());

    t.update();  // no pedal yet: nothing changes
    EXPECT_TRUE(t.isGearInWorld());
    // Reverse counts as the first press just as the accelerator does.
    t.reverse(true);
    t.update();
    stepFrames(1);
    EXPECT_EQ(t.isGearInWorld(), !c.gearGoes);
    t.reverse(false);
    for (int i = 0; i < 5; ++i) t.update();
    stepFrames(1);
    EXPECT_EQ(t.isGearInWorld(), !c.gearGoes) << "releasing the pedals never couples the wheels again";
    // Where the gear goes, exactly one joint leaves: Kamas drops from 2 to 1 and Millitry from 1
    // to 0, while Wagon and Tailer stay at 1.
    EXPECT_EQ(gearsInWorld(), c.gearGoes ? gears - 1 : gears);
}

TEST_P(TruckTest, EngineSoundsFollowTheDriveState) {
    const TruckCase& c = GetParam();
    TruckAssembly& t = place();
    auto loops = [&] {
        std::vector<std::string> files;
        for (const auto& s : audio().audibleLoops()) files.push_back(s.file);
        return files;
    };
    using V = std::vector<std::string>;
    // The idle loop already runs after place(), before any update().
    EXPECT_EQ(loops(), V{"truckIdle1.wav"});
    EXPECT_EQ(audio().playCount("truckIdle1.wav"), 1);

    t.accelerate(true);
    t.update();
    // A second update with the same pedal shows that the loop isn't started again.
    t.update();
    EXPECT_EQ(loops(), (V{"truckIdle1.wav", "truckAcceleration3.mp3"}));
    EXPECT_EQ(audio().playCount("truckAcceleration3.mp3"), 1) << "started once per entry";
    EXPECT_FLOAT_EQ(audio().soundsOf("truckAcceleration3.mp3").back().volume, c.accelVolume);

    t.accelerate(false);
    t.reverse(true);
    t.update();
    // The alarm takes the place of the acceleration loop, while the idle loop runs on underneath.
    EXPECT_EQ(loops(), (V{"truckIdle1.wav", "reverseAlarm.wav"}));

    // Both pedals: within the step the acceleration sound starts, the alarm replaces it, and
    // then both stop.
    t.accelerate(true);
    t.update();
    EXPECT_EQ(loops(), V{"truckIdle1.wav"});
    // One start from the first press plus one from this step; the alarm's count adds up the same
    // way.
    EXPECT_EQ(audio().playCount("truckAcceleration3.mp3"), 2);
    EXPECT_EQ(audio().playCount("reverseAlarm.wav"), 2);

    t.accelerate(false);
    t.reverse(false);
    t.accelerate(true);
    t.update();
    t.accelerate(false);
    t.update();
    EXPECT_EQ(loops(), V{"truckIdle1.wav"});

    // The truck is destroyed with the accelerator held, so there are two loops to stop and not
    // just the idle one.
    t.accelerate(true);
    t.update();
    truck.reset();
    EXPECT_TRUE(loops().empty()) << "a destroyed truck leaves no engine running";
}

TEST_P(TruckTest, SoundOffPlaysNothingButDrivesTheSame) {
    const TruckCase& c = GetParam();
    // Must come before place(), because building the truck is what starts the idle loop.
    setSoundEnabled(false);
    TruckAssembly& t = place();
    // The updates pass through accelerating, both pedals, reversing and idle, so each change that
    // would switch a sound is covered.
    t.accelerate(true);
    t.update();
    t.reverse(true);
    t.update();
    t.accelerate(false);
    t.update();
    t.reverse(false);
    t.update();
    truck.reset();
    for (const auto& e : audio().events()) {
        EXPECT_NE(e.kind, RecordingAudioBackend::Kind::Play) << e.file;
        EXPECT_NE(e.kind, RecordingAudioBackend::Kind::Stop);
    }
    EXPECT_EQ(audio().playCount("truckIdle1.wav"), 0);
    (void)c;
}

TEST_P(TruckTest, SettlesOnTheRoadAndDrivesForward) {
    TruckAssembly& t = place();
    // Towed parts snap onto their hitch and bounce for a few seconds first.
    drive(false, false, 360);
    // Radius from the unrotated size: a turning wheel's bounding box grows.
    auto bottom = [](Sprite* wheel) {
        return wheel->getPositionY() - wheel->getContentSize().height * wheel->getScaleY() / 2.f;
    };
    // The road's top is at 100, so a wheel that has settled has its lowest point there, within the
    // tolerance.
    for (Sprite* wheel : t.wheelSprites) EXPECT_NEAR(bottom(wheel), kGroundTop, 1.5f) << wheel->getPositionX();
    // A towed part rests a little tilted on its hitch.
    for (Sprite* wheel : t.towedWheelSprites) EXPECT_NEAR(bottom(wheel), kGroundTop, 2.f) << wheel->getPositionX();
    EXPECT_GT(t.bodySprite->getPositionY(), t.wheelSprites.front()->getPositionY());
    EXPECT_LT(std::fabs(t.bodySprite->getRotation()), 5.f);

    const float x0 = t.truckPosition().x;
    drive(true, false, 180);
    EXPECT_GT(t.truckPosition().x - x0, 40.f) << "accelerating drives forward";
    EXPECT_GT(t.ReturnSpeed(), 0);
    // Angular velocity counts counterclockwise as positive, so rolling to the right reads as
    // negative; ReversesFromRest expects the opposite signs.
    EXPECT_LT(t.ReturnAcceleration(), 0) << "the driven wheel turns clockwise going forward";
    EXPECT_LT(std::fabs(t.bodySprite->getRotation()), 20.f);
}

TEST_P(TruckTest, ReversesFromRest) {
    TruckAssembly& t = place();
    drive(false, false, 360);
    const float x0 = t.truckPosition().x;
    drive(false, true, 180);
    EXPECT_LT(t.truckPosition().x - x0, -40.f) << "reversing drives backwards";
    EXPECT_LT(t.ReturnSpeed(), 0);
    EXPECT_GT(t.ReturnAcceleration(), 0);
    EXPECT_LT(std::fabs(t.bodySprite->getRotation()), 20.f);
}

TEST_P(TruckTest, ReadOutsAreZeroWithoutAPedalEvenWhileRolling) {
    TruckAssembly& t = place();
    drive(true, false, 120);
    t.accelerate(false);
    t.update();
    // If the wheel had stopped, a zero reading below would prove nothing.
    ASSERT_NE(t.rearWheelBody->getAngularVelocity(), 0.f);
    EXPECT_EQ(t.ReturnAcceleration(), 0);
    // Only the acceleration reading drops to 0. The speed still follows the rear wheel's
    // horizontal velocity, cut towards zero by the cast, so 3.9 reads as 3.
    EXPECT_EQ(t.ReturnSpeed(), static_cast<int>(t.rearWheelBody->getVelocity().x));
}

TEST_P(TruckTest, IdleStepsCopyTheFrontSpinOnlyOnceTheTruckHasMoved) {
    TruckAssembly& t = place();
    // No frame is stepped between setting the spins and checking them, so any change can only come
    // from update().
    t.frontWheelBody->setAngularVelocity(5.f);
    t.rearWheelBody->setAngularVelocity(1.f);
    t.update();
    EXPECT_FLOAT_EQ(t.rearWheelBody->getAngularVelocity(), 1.f) << "not before the first pedal press";
    EXPECT_FALSE(t.hasMoved);

    drive(true, false, 60);
    // drive() returns with the accelerator still held, so it is released here to make the next
    // update an idle one.
    t.accelerate(false);
    t.update();
    EXPECT_TRUE(t.hasMoved);
    // Only a truck whose front wheel runs free copies: where the gear still couples the wheels
    // the copy would only feed spin in.
    const bool copies = !t.isGearInWorld();
    EXPECT_EQ(copies, GetParam().gearGoes);
    // The front spin is -3, -4 and then -5, so a copy made only once would fail in the second
    // round. Where the gear stays, the rear wheel keeps its 1.
    for (int i = 0; i < 3; ++i) {
        t.rearWheelBody->setAngularVelocity(1.f);
        t.frontWheelBody->setAngularVelocity(-3.f - static_cast<float>(i));
        t.update();
        EXPECT_FLOAT_EQ(t.rearWheelBody->getAngularVelocity(), copies ? -3.f - static_cast<float>(i) : 1.f);
    }
}

// A tap of the pedal while the truck still falls onto the road at the start spins its wheels up
// and lets go: it lands on its wheels, whichever truck it is.
TEST_P(TruckTest, ATapInTheAirLeavesTheTruckLandingUpright) {
    for (int tap : {1, 3}) {
        SCOPED_TRACE("tap of " + std::to_string(tap) + " frames");
        TruckAssembly& t = place();
        // With a tap of 1, the update() in this call still sees no pedal. The first update() of
        // the next drive() sees it before it is released, so the press acts in exactly one update.
        drive(true, false, tap);
        drive(false, false, 120);
        EXPECT_LT(std::fabs(t.bodySprite->getRotation()), 30.f);
    }
}

TEST_P(TruckTest, SmokeStreamsWhileAPedalIsHeld) {
    const TruckCase& c = GetParam();
    TruckAssembly& t = place();
    // Kept for comparison, since the vertical gravity never changes here and some trucks keep the
    // horizontal one too.
    const Vec2 loadedGravity = t.smokeParticles->getGravity();
    EXPECT_FLOAT_EQ(t.smokeParticles->getDuration(), 0.01f);
    EXPECT_FLOAT_EQ(t.gilParticles->getDuration(), 0.001f);
    EXPECT_EQ(t.smokeParticles->getParent(), t.bodySprite);

    t.accelerate(true);
    t.updateSmoke();
    EXPECT_FLOAT_EQ(t.smokeParticles->getDuration(), -1.f);
    EXPECT_FLOAT_EQ(t.smokeParticles->getGravity().x, c.smokeGravity ? -1698.f : loadedGravity.x);
    EXPECT_FLOAT_EQ(t.smokeParticles->getGravity().y, loadedGravity.y);
    EXPECT_FLOAT_EQ(t.gilParticles->getDuration(), 1.f);
    EXPECT_FLOAT_EQ(t.gilParticles->getGravity().x, -600.f);

    // Straight to reverse: durations are already set, so nothing is blown the other way.
    t.accelerate(false);
    t.reverse(true);
    t.updateSmoke();
    EXPECT_FLOAT_EQ(t.smokeParticles->getGravity().x, c.smokeGravity ? -1698.f : loadedGravity.x);
    EXPECT_FLOAT_EQ(t.gilParticles->getGravity().x, -600.f);

    t.reverse(false);
    t.updateSmoke();
    // A release sets durations that differ from the loaded 0.01 and 0.001. It also lets the next
    // press set a direction again, which is why reversing now gives 500 and 300.
    EXPECT_FLOAT_EQ(t.smokeParticles->getDuration(), 0.1f);
    EXPECT_FLOAT_EQ(t.gilParticles->getDuration(), 0.01f);
    t.reverse(true);
    t.updateSmoke();
    EXPECT_FLOAT_EQ(t.smokeParticles->getGravity().x, c.smokeGravity ? 500.f : loadedGravity.x);
    EXPECT_FLOAT_EQ(t.gilParticles->getGravity().x, 300.f);
}

TEST_P(TruckTest, SameDriveSamePlace) {
    auto run = [this] {
        // Drops the first run's truck before place() starts the next scene, so that the second run
        // begins without it.
        truck.reset();
        TruckAssembly& t = place();
        drive(false, false, 90);
        drive(true, false, 120);
        drive(true, true, 10);
        drive(false, true, 60);
        t.updateSmoke();
        return std::make_pair(t.truckPosition(), t.bodySprite->getRotation());
    };
    const auto first = run();
    const auto second = run();
    // Compared with EXPECT_EQ and no tolerance: anything carried over from the first run that
    // affects the motion shows up as a difference.
    EXPECT_EQ(first.first, second.first);
    EXPECT_EQ(first.second, second.second);
}

// A new row in kTrucks goes through every TruckTest case without further changes.
INSTANTIATE_TEST_SUITE_P(AllTrucks, TruckTest, ::testing::ValuesIn(kTrucks), caseName);

class TruckPartsTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        setContentScale(gameContentScale());
    }
};

TEST_F(TruckPartsTest, KamasKeepsItsRearPairCoupledAfterTheFirstPress) {
    Node* course = startPhysicsScene();
    TruckAssembly t(truck_specs::kamas());
    t.init(world(), course, {240, 200});
    ASSERT_EQ(t.wheelBodies.size(), 3u);
    EXPECT_EQ(t.rearWheelBody, t.wheelBodies[1]) << "the middle tire is driven";
    t.accelerate(true);
    t.update();
    // The gear's removal is checked in the world's own joint list, so a frame is stepped first.
    stepFrames(1);
    bool rearPair = false;
    for (PhysicsJoint* j : world()->getJoints()) {
        if (!dynamic_cast<PhysicsJointGear*>(j)) continue;
        EXPECT_NE(j->getBodyB(), t.wheelBodies[0]) << "the front gear is out";
        // The joints are searched in whatever order the world lists them, so one match anywhere is
        // enough.
        rearPair = rearPair || (j->getBodyA() == t.wheelBodies[1] && j->getBodyB() == t.wheelBodies[2]);
    }
    EXPECT_TRUE(rearPair);
}

TEST_F(TruckPartsTest, TowedPartsHangBehindWithTheirMasks) {
    Node* course = startPhysicsScene();
    const float W = Director::getInstance().getWinSize().width;
    TruckAssembly wagon(truck_specs::wagon());
    wagon.init(world(), course, {300, 200});
    ASSERT_NE(wagon.towedSprite, nullptr);
    ASSERT_NE(wagon.hitchBarSprite, nullptr);
    EXPECT_FLOAT_EQ(wagon.towedSprite->getPositionX(), 300 - 0.25f * W);
    EXPECT_EQ(wagon.towedSprite->getLocalZOrder(), 0);
    EXPECT_EQ(wagon.bodySprite->getLocalZOrder(), 1);
    // The bar takes its horizontal scale from the towed part, at half the value, so the two must
    // be resized together.
    EXPECT_FLOAT_EQ(wagon.hitchBarSprite->getScaleX(), wagon.towedSprite->getScaleX() * 0.5f);
    EXPECT_EQ(wagon.towedSprite->getPhysicsBody()->getCategoryBitmask(), 1u);
    for (Sprite* w : wagon.towedWheelSprites) {
        EXPECT_EQ(w->getPhysicsBody()->getCategoryBitmask(), 2u);
        EXPECT_EQ(w->getPhysicsBody()->getContactTestBitmask(), 10u);
    }

    TruckAssembly tailer(truck_specs::tailer());
    tailer.init(world(), course, {300, 250});
    ASSERT_NE(tailer.towedSprite, nullptr);
    EXPECT_EQ(tailer.towedSprite->getPhysicsBody()->getCategoryBitmask(), 2u);
    ASSERT_EQ(tailer.towedWheelSprites.size(), 2u);
    // The wheels carry a third and two thirds of the trailer's mass on top of their own.
    const float trailerMass = tailer.towedSprite->getPhysicsBody()->getMass();
    const float a = tailer.towedWheelSprites[0]->getPhysicsBody()->getMass();
    const float b = tailer.towedWheelSprites[1]->getPhysicsBody()->getMass();
    // The wheels' own masses cancel in the difference. With a trailer mass of 3 they carry 1 and 2
    // extra, so b - a is 1, a third of the trailer.
    EXPECT_NEAR(b - a, trailerMass / 3.f, trailerMass * 0.01f);
}

TEST_F(TruckPartsTest, MillitryChassisAndWheelsCarryTheirValues) {
    Node* course = startPhysicsScene();
    TruckAssembly t(truck_specs::millitry());
    t.init(world(), course, {240, 200});
    EXPECT_EQ(t.chassisBody->getCollisionBitmask(), 16u);
    EXPECT_EQ(t.chassisBody->getCategoryBitmask(), 1u);
    EXPECT_EQ(t.chassisBody->getGroup(), 1);
    const float H = Director::getInstance().getWinSize().height;
    // No frame has been stepped yet, so nothing is rotated and the bounding box still gives the
    // true size.
    EXPECT_NEAR(t.bodySprite->getBoundingBox().size.height, 0.18f * H, 0.01f);
    EXPECT_NEAR(t.frontWheelSprite->getBoundingBox().size.height, 0.09f * H, 0.01f);
    // Relative to the start point (240, 200), the front wheel sits 60 to the right and the rear
    // one 48 to the left, both 40 below.
    EXPECT_EQ(t.frontWheelSprite->getPosition(), Vec2(300, 160));
    EXPECT_EQ(t.rearWheelSprite->getPosition(), Vec2(192, 160));
    for (PhysicsBody* w : {t.frontWheelBody, t.rearWheelBody}) {
        EXPECT_EQ(w->getCategoryBitmask(), 2u);
        EXPECT_EQ(w->getContactTestBitmask(), 10u);
    }
    // Children in order chassis, front, rear, all at z 1.
    std::vector<Node*> order;
    for (Node* n : course->getChildren()) order.push_back(n);
    // Guards the indexing below, and shows that this truck adds no towed part or hitch bar to the
    // course.
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], t.bodySprite);
    EXPECT_EQ(order[1], t.frontWheelSprite);
    EXPECT_EQ(order[2], t.rearWheelSprite);
}
