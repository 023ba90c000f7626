// SPDX-License-Identifier: MIT
// One charge in its shaft on a flat road and the level 5 truck with its boxes driving over it:
// the charge goes off as a wheel touches it and blows at one of the next clock ticks, one to two
// seconds later, as on the courses. The blast throws nothing: its debris stays in and beside the
// shaft, so whether the driver drives on, stops over it or backs off, the boxes stay aboard.

#include "support/GameFixture.h"

#include "RoadPiece.h"

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Sprite.h"
#include "game/hazards/Charge.h"
#include "game/cargo/WoodenBox.h"
#include "game/courses/CourseData.h"
#include "game/level/Levels.h"
#include "game/shapes/Collision.h"
#include "game/vehicles/TruckAssembly.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float kRoadY = 100.f;
constexpr float kShaftX = 500.f;
constexpr float kShaftWidth = 16.f;
// The courses' shafts: a charge's top stands 3 to 4 units above the road.
constexpr float kShaftDepth = 30.5f;

enum class After { DriveOn, Stop, TurnBack };

struct Drive {
    const char* name;
    float runUp;     // from the truck's start to the charge
    After after;     // what the driver does once a wheel has set the charge off
    int fuseFrames;  // from the touch to the blast: the clock tick but one, 1 to 2 s later
};

void PrintTo(const Drive& r, std::ostream* os) { *os << r.name; }

}  // namespace

class ChargeTest : public GameFixture, public ::testing::WithParamInterface<Drive> {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        setContentScale(gameContentScale());
        course = startPhysicsScene();
        // Where a course's camera has taken it by then.
        course->setPosition(-420.f, -35.f);
        const float shaftLeft = kShaftX - 0.5f * kShaftWidth, shaftRight = kShaftX + 0.5f * kShaftWidth;
        addGround({-1000.f, kRoadY}, {shaftLeft, kRoadY});
        addGround({shaftLeft, kRoadY - kShaftDepth}, {shaftRight, kRoadY - kShaftDepth});
        addGround({shaftRight, kRoadY}, {3000.f, kRoadY});

        charge.createExplosiveTNT(course, 1, {kShaftX, kRoadY});
        for (Node* n : course->getChildren())
            if (n->getPhysicsBody() && n->getPhysicsBody()->isDynamic()) chargeSprite = dynamic_cast<Sprite*>(n);
        ASSERT_NE(chargeSprite, nullptr);
        // Started low in the shaft, as a course starts it above the shaft floor.
        chargeSprite->setPositionY(kRoadY - kShaftDepth + 0.5f * chargeSprite->getBoundingBox().size.height + 0.5f);

        auto* listener = EventListenerPhysicsContact::create();
        listener->onContactBegin = [this](PhysicsContact& contact) {
            PhysicsBody* a = contact.getShapeA()->getBody();
            PhysicsBody* b = contact.getShapeB()->getBody();
            PhysicsBody* chargeBody = chargeSprite ? chargeSprite->getPhysicsBody() : nullptr;
            const bool wheelOnCharge = (a == chargeBody && b->getContactTestBitmask() == collision::kContactWheel) ||
                                       (b == chargeBody && a->getContactTestBitmask() == collision::kContactWheel);
            if (wheelOnCharge && touchedAt < 0) touchedAt = static_cast<long>(frame());
            return true;
        };
        world()->addContactListener(listener, course);

        // The level 5 truck dropped at x 0 and its boxes dropped on it, as its course does.
        const Size win = Director::getInstance().getWinSize();
        truck = std::make_unique<TruckAssembly>(levelEntry(5).truck);
        const float start = kShaftX - GetParam().runUp;
        truck->init(world(), course, {start, 0.6f * win.height});
        drive(false, 60);
        const std::vector<Node*> before = course->getChildren();
        for (const course::CargoCall& call : levelEntry(5).course.cargo)
            boxes.createObjects(course, call.count, {start + (call.x - 0.17f) * win.width, call.y * win.height});
        for (Node* n : course->getChildren())
            if (auto* s = dynamic_cast<Sprite*>(n);
                s && s->getPhysicsBody() && std::find(before.begin(), before.end(), n) == before.end())
                load.push_back(s);
        drive(false, 360);
    }

    void TearDown() override {
        truck.reset();
        GameFixture::TearDown();
    }

    void addGround(Vec2 a, Vec2 b) { addRoadPiece(course, a, b); }

    // One game frame per step, as the level runs the truck; releasing the pedal brakes.
    void drive(bool accelerate, int frames, bool reverse = false) {
        for (int i = 0; i < frames; ++i) {
            truck->update();
            truck->accelerate(accelerate);
            truck->reverse(reverse);
            stepFrames(1);
        }
    }

    // The course's step: the charge node goes, then the blast at its position.
    void blow() {
        const Vec2 at = chargeSprite->getPosition();
        chargeSprite->removeFromParent();
        chargeSprite = nullptr;
        charge.explodeExplosiveTNT(course, at);
    }

    // On the road (or down the shaft) rather than on the bed.
    int lostCount() const {
        return static_cast<int>(std::count_if(load.begin(), load.end(),
                                              [](Sprite* s) { return s->getBoundingBox().origin.y < kRoadY + 6.f; }));
    }

    Node* course = nullptr;
    TNTForBridgeExplosion charge;
    Sprite* chargeSprite = nullptr;
    long touchedAt = -1;
    std::unique_ptr<TruckAssembly> truck;
    WoodenBox boxes;
    std::vector<Sprite*> load;
};

TEST_P(ChargeTest, AWheelSetsTheChargeOffAndItsBlastCostsNoLoad) {
    const Drive run = GetParam();
    ASSERT_FALSE(load.empty());
    ASSERT_EQ(lostCount(), 0) << "the boxes rest on the bed before the drive";
    for (int f = 0; f < 900 && touchedAt < 0; ++f) drive(true, 1);
    ASSERT_GE(touchedAt, 0) << "no wheel touched the charge; chassis at x " << truck->truckPosition().x;
    switch (run.after) {
    case After::DriveOn: drive(true, run.fuseFrames); break;
    case After::Stop: drive(false, run.fuseFrames); break;
    case After::TurnBack: drive(false, run.fuseFrames, true); break;
    }
    const float chassisAtBlast = truck->truckPosition().x;
    const std::vector<Node*> before = course->getChildren();
    blow();
    std::vector<Node*> debris;
    for (Node* n : course->getChildren())
        if (n->getPhysicsBody() && std::find(before.begin(), before.end(), n) == before.end()) debris.push_back(n);
    ASSERT_EQ(debris.size(), 6u);
    for (int f = 0; f < 300; ++f) drive(run.after == After::DriveOn, 1);
    SCOPED_TRACE("chassis at x " + std::to_string(chassisAtBlast) + " when the charge blew");
    EXPECT_EQ(lostCount(), 0) << "the blast cost a load";
    // Where the truck left it, each piece lies in the shaft or on the road just past it.
    for (Node* piece : debris) {
        if (run.after == After::DriveOn) continue;  // a truck driving on may carry a piece along
        EXPECT_LT(piece->getPositionY(), kRoadY + 10.f);
        EXPECT_GT(piece->getPositionX(), kShaftX - kShaftWidth);
        EXPECT_LT(piece->getPositionX(), kShaftX + 100.f);
    }
}

// The blast comes at the clock tick but one after the touch, 1 to 2 s later; a truck driving on
// at speed is past the charge by then, one that crept up and stopped or backed off is over it.
INSTANTIATE_TEST_SUITE_P(Fuses, ChargeTest,
                         ::testing::Values(Drive{"DrivesOnBlownAfterOneAndAHalfSeconds", 500.f, After::DriveOn, 90},
                                           Drive{"DrivesOnBlownAfterTwoSeconds", 500.f, After::DriveOn, 120},
                                           Drive{"CreepsUpAndStopsBlownAfterTwoSeconds", 150.f, After::Stop, 120},
                                           Drive{"CreepsUpAndBacksOffBlownAfterTwoSeconds", 150.f, After::TurnBack,
                                                 120}),
                         [](const ::testing::TestParamInfo<Drive>& info) { return std::string(info.param.name); });
