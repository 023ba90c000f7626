// SPDX-License-Identifier: MIT
// Every truck with its levels' loads on one test road: flat, a 10° and a 20° climb, and two plank
// bridges over gaps as wide as the courses'. The figures asserted here are what the trucks
// measurably do; assets-src/art/vehicles/TUNING.md writes them down.

#include "support/GameFixture.h"

#include "RoadPiece.h"

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Sprite.h"
#include "game/cargo/CargoItem.h"
#include "game/cargo/CargoKind.h"
#include "game/hazards/Bridge.h"
#include "game/hazards/Bulb.h"
#include "game/hazards/MineSwitch.h"
#include "game/cargo/HighlyExplosiveTNT.h"
#include "game/cargo/TNT.h"
#include "game/hazards/Charge.h"
#include "game/courses/CourseData.h"
#include "game/level/Levels.h"
#include "game/shapes/Collision.h"
#include "game/vehicles/TruckAssembly.h"

#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kRoadY = 100.f;

// The road's top line, left to right; a gap lies between ends that do not meet.
struct Road {
    Vec2 flatStart{-2500.f, kRoadY};
    Vec2 slope10Foot{2600.f, kRoadY};
    Vec2 slope10Top;
    Vec2 slope20Foot;
    Vec2 slope20Top;
    Vec2 gap1Left;
    Vec2 gap1Right;
    Vec2 gap2Left;
    Vec2 gap2Right;
    Vec2 end;

    explicit Road(float W) {
        // Long enough for a truck let go low on it to roll to a stop before the top.
        slope10Top = slope10Foot + Vec2(1500.f, 1500.f * std::tan(10.f * kPi / 180.f));
        slope20Foot = slope10Top + Vec2(400.f, 0.f);
        slope20Top = slope20Foot + Vec2(400.f, 400.f * std::tan(20.f * kPi / 180.f));
        gap1Left = slope20Top + Vec2(600.f, 0.f);
        gap1Right = gap1Left + Vec2(0.57f * W, 0.f);
        gap2Left = gap1Right + Vec2(600.f, 0.f);
        gap2Right = gap2Left + Vec2(0.59f * W, 0.f);
        end = gap2Right + Vec2(1500.f, 0.f);
    }
};

// Which truck and load a level drives; the load's spawn points are the course's own.
struct LoadCase {
    int level;
    const char* name;
    std::function<std::unique_ptr<TruckAssembly>()> make;
    float cap;
    float bay;  // the course's road height under the truck, where its load is dropped on it
    // Builds the level's load at the course's points shifted by `shift`; keeps the maker alive.
    std::function<std::shared_ptr<void>(Node*, Vec2)> load;
    int lostAtLoading;               // pieces that miss the bed when the load is dropped here
    int shakenOffPullingAway = 0;    // pieces that roll off the bed as the truck pulls away
    float flatOutBridgeTilt = 45.f;  // the most the chassis tilts crossing the bridges flat out
};

// The level's own truck and load, from its course file.
std::function<std::unique_ptr<TruckAssembly>()> truckOf(int level) {
    return [level] { return std::make_unique<TruckAssembly>(levelEntry(level).truck); };
}

std::function<std::shared_ptr<void>(Node*, Vec2)> loadOf(int level) {
    return [level](Node* parent, Vec2 shift) -> std::shared_ptr<void> {
        const Size win = Director::getInstance().getWinSize();
        std::shared_ptr<CargoLoad> cargo = levelEntry(level).cargo->make();
        for (const course::CargoCall& call : levelEntry(level).course.cargo)
            cargo->createObjects(parent, call.count, Vec2(call.x * win.width + shift.x, call.y * win.height + shift.y));
        return cargo;
    };
}

const LoadCase kLoads[] = {
    {1, "Level1_Millitry_Container", truckOf(1), 13.f, 88.f, loadOf(1), 0},
    // From one of the three starts the Kamas rears to 47 degrees flat out and comes down again.
    {2, "Level2_Kamas_Stones", truckOf(2), 13.f, 113.2f, loadOf(2), 0, 0, 50.f},
    // One pumpkin of the heap rolls off as the wagon pulls away from here.
    {3, "Level3_Wagon_Pumpkins", truckOf(3), 13.f, 98.f, loadOf(3), 0, 1},
    // One pumpkin of the heap rolls over the trailer's low tail here. On the course a standing
    // truck keeps all ten, but a quarter of starts that differ by a tap of the pedal in the air
    // lose one: the trailer's rails are lower than its heap.
    {4, "Level4_Tailer_Pumpkins", truckOf(4), 14.f, 100.f, loadOf(4), 1},
    {5, "Level5_Millitry_WoodenBoxes", truckOf(5), 13.f, 100.f, loadOf(5), 0},
    {6, "Level6_Kamas_TNT", truckOf(6), 13.f, 104.f, loadOf(6), 0},
    {7, "Level7_Wagon_TNT", truckOf(7), 13.f, 103.4f, loadOf(7), 0},
    {8, "Level8_Tailer_Oranges", truckOf(8), 14.f, 84.f, loadOf(8), 0},
    {9, "Level9_Millitry_TNT", truckOf(9), 13.f, 92.f, loadOf(9), 0},
    {10, "Level10_Kamas_HighlyExplosiveTNT", truckOf(10), 13.f, 100.f, loadOf(10), 0},
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

std::string caseName(const ::testing::TestParamInfo<LoadCase>& info) { return info.param.name; }

std::vector<cpShape*> shapesOf(PhysicsBody* body) {
    std::vector<cpShape*> out;
    cpBodyEachShape(
        body->getCpBody(),
        [](cpBody*, cpShape* shape, void* data) { static_cast<std::vector<cpShape*>*>(data)->push_back(shape); }, &out);
    return out;
}

// How deep any shape of `a` reaches into any shape of `b` (0 when apart).
float penetration(PhysicsBody* a, PhysicsBody* b) {
    float deepest = 0.f;
    for (cpShape* sa : shapesOf(a)) {
        cpShapeCacheBB(sa);
        for (cpShape* sb : shapesOf(b)) {
            cpShapeCacheBB(sb);
            const cpContactPointSet set = cpShapesCollide(sa, sb);
            for (int i = 0; i < set.count; ++i)
                deepest = std::max(deepest, static_cast<float>(-set.points[i].distance));
        }
    }
    return deepest;
}

float distanceToLine(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 d = b - a;
    return std::fabs(d.x * (p.y - a.y) - d.y * (p.x - a.x)) / std::sqrt(d.x * d.x + d.y * d.y);
}

}  // namespace

class ProvingGroundTest : public GameFixture, public ::testing::WithParamInterface<LoadCase> {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        setContentScale(gameContentScale());
        road = std::make_unique<Road>(W());
    }
    void TearDown() override {
        truck.reset();
        cargoMaker.reset();
        GameFixture::TearDown();
    }

    float W() const { return Director::getInstance().getWinSize().width; }
    float H() const { return Director::getInstance().getWinSize().height; }


    // The whole road, both bridges and a floor far below that catches anything falling through a
    // gap; then the truck at `x` and its load, as high over the road as its course drops them.
    // Builds afresh when called again.
    void build(float x) {
        truck.reset();
        cargoMaker.reset();
        load.clear();
        bridges.clear();
        maxTilt = 0.f;
        maxWheelDepth = 0.f;
        course = startPhysicsScene();
        addRoadPiece(course, road->flatStart, road->slope10Foot);
        addRoadPiece(course, road->slope10Foot, road->slope10Top);
        addRoadPiece(course, road->slope10Top, road->slope20Foot);
        addRoadPiece(course, road->slope20Foot, road->slope20Top);
        addRoadPiece(course, road->slope20Top, road->gap1Left);
        addRoadPiece(course, road->gap1Right, road->gap2Left);
        addRoadPiece(course, road->gap2Right, road->end);
        addRoadPiece(course, {road->flatStart.x, -600.f}, {road->end.x, -600.f});
        for (auto [left, right] :
             {std::pair{road->gap1Left, road->gap1Right}, std::pair{road->gap2Left, road->gap2Right}}) {
            bridges.push_back(std::make_unique<ClassicBridge>());
            bridges.back()->createBridge(course, 5, world(), left, right);
        }

        // The course drops its truck from (0.17·W, 0.6·H) onto its bay and, a second later, the
        // load from its points; both keep their height over the road here.
        const Vec2 shift(x - 0.17f * W(), roadHeightAt(x) - GetParam().bay);
        truck = GetParam().make();
        truck->init(world(), course, Vec2(0.17f * W(), 0.6f * H()) + shift);
        drive(false, false, 60);
        // Children are kept in draw order, so the load is what was not there before.
        const std::vector<Node*> before = course->getChildren();
        cargoMaker = GetParam().load(course, shift);
        for (Node* n : course->getChildren())
            if (auto* s = dynamic_cast<Sprite*>(n);
                s && s->getPhysicsBody() && std::find(before.begin(), before.end(), n) == before.end())
                load.push_back(s);
    }

    float roadHeightAt(float x) const {
        const Vec2 line[] = {road->flatStart,   road->slope10Foot, road->slope10Top,
                             road->slope20Foot, road->slope20Top,  road->end};
        for (std::size_t i = 1; i < std::size(line); ++i)
            if (x <= line[i].x)
                return line[i - 1].y + (line[i].y - line[i - 1].y) * (x - line[i - 1].x) / (line[i].x - line[i - 1].x);
        return road->end.y;
    }

    std::vector<std::pair<PhysicsBody*, PhysicsBody*>> wheelsOnCarriers() const {
        std::vector<std::pair<PhysicsBody*, PhysicsBody*>> pairs;
        for (PhysicsBody* w : truck->wheelBodies) pairs.emplace_back(w, truck->chassisBody);
        if (truck->towedSprite)
            for (Sprite* w : truck->towedWheelSprites)
                pairs.emplace_back(w->getPhysicsBody(), truck->towedSprite->getPhysicsBody());
        return pairs;
    }

    // One game frame per step: the truck's step, then this frame's pedals, then physics; every
    // frame watches the chassis angle and the wheels against their carriers.
    void drive(bool accelerate, bool reverse, int frames) {
        for (int i = 0; i < frames; ++i) {
            truck->update();
            truck->accelerate(accelerate);
            truck->reverse(reverse);
            stepFrames(1);
            maxTilt = std::max(maxTilt, std::fabs(truck->bodySprite->getRotation()));
            for (auto [wheel, carrier] : wheelsOnCarriers())
                maxWheelDepth = std::max(maxWheelDepth, penetration(wheel, carrier));
        }
    }

    // Until the truck's chassis is past `x` (or `frames` ran out); true when it got there.
    bool driveTo(float x, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (truck->truckPosition().x > x) return true;
            drive(true, false, 1);
        }
        return truck->truckPosition().x > x;
    }

    void settle() { drive(false, false, 360); }

    float speed() const { return truck->chassisBody->getVelocity().x; }

    // A piece lies on the road (or below) rather than on the truck.
    bool lost(Sprite* piece) const {
        const Rect box = piece->getBoundingBox();
        const float bottom = box.origin.y;
        return bottom < roadHeightAt(piece->getPositionX()) + 6.f;
    }
    int lostCount() const {
        return static_cast<int>(std::count_if(load.begin(), load.end(), [this](Sprite* s) { return lost(s); }));
    }

    // The fastest the chassis turns over `frames` frames with neither pedal.
    float standingSpin(int frames) {
        float spin = 0.f;
        for (int i = 0; i < frames; ++i) {
            drive(false, false, 1);
            spin = std::max(spin, std::fabs(truck->chassisBody->getAngularVelocity()));
        }
        return spin;
    }

    void expectUprightAndApart(float tiltBound = 45.f) const {
        EXPECT_LT(maxTilt, tiltBound) << "the truck reared or rolled over";
        EXPECT_LT(maxWheelDepth, 0.5f) << "a wheel reached into its carrier's outline";
    }

    // How far the planks of both bridges hang from the line between each bridge's two ends, at
    // the most.
    float deepestPlank() const {
        float deepest = 0.f;
        for (const auto& bridge : bridges) {
            const Vec2 a = bridge->parts[0]->getPosition();
            const Vec2 b = bridge->parts[1]->getPosition();
            for (int k = 2; k <= 6; ++k)
                deepest =
                    std::max(deepest, distanceToLine(bridge->parts[static_cast<std::size_t>(k)]->getPosition(), a, b));
        }
        return deepest;
    }

    // Drives from `start` before the first gap to past the second with the accelerator as `pedal`
    // says for each frame; the truck must cross both gaps upright and no plank leave its chain.
    void crossBridges(const std::function<bool(int)>& pedal, float start = 400.f, float tiltBound = 45.f) {
        build(road->gap1Left.x - start);
        settle();
        EXPECT_LT(deepestPlank(), 25.f) << "a plank sags off the chain before any load";
        float worst = 0.f;
        bool across = false;
        for (int f = 0; f < 4800 && !across; ++f) {
            drive(pedal(f), false, 1);
            worst = std::max(worst, deepestPlank());
            across = truck->truckPosition().x > road->gap2Right.x + 150.f;
        }
        // A quarter of the span: a plank that leaves the chain flies much further.
        EXPECT_LT(worst, 0.25f * 0.59f * W()) << "the bridge came apart";
        EXPECT_TRUE(across) << "chassis at x " << truck->truckPosition().x;
        EXPECT_GT(truck->truckPosition().y, road->gap2Right.y) << "fell through a gap";
        expectUprightAndApart(tiltBound);
    }

    Node* course = nullptr;
    std::unique_ptr<Road> road;
    std::vector<std::unique_ptr<ClassicBridge>> bridges;
    std::unique_ptr<TruckAssembly> truck;
    std::shared_ptr<void> cargoMaker;
    std::vector<Sprite*> load;
    float maxTilt = 0.f;
    float maxWheelDepth = 0.f;
};

TEST_P(ProvingGroundTest, ReachesItsMotorCapAndGainsSpeedOnTheFlat) {
    build(-1500.f);
    settle();
    EXPECT_LT(standingSpin(60), 0.1f) << "jitters while standing";
    const float x0 = truck->truckPosition().x;
    int capFrame = -1;
    float top = 0.f;
    for (int f = 0; f < 900 && truck->truckPosition().x < road->slope10Foot.x - 150.f; ++f) {
        drive(true, false, 1);
        if (capFrame < 0 && truck->motorJoint->getRate() >= GetParam().cap) capFrame = f;
        top = std::max(top, speed());
    }
    // The rate climbs 0.01 a frame from the start rate, 6 below the cap: ten seconds.
    EXPECT_NEAR(capFrame, 600, 2) << "the motor did not reach its cap in time";
    EXPECT_GT(truck->truckPosition().x - x0, 1400.f);
    EXPECT_GT(top, 130.f);
    EXPECT_GT(speed(), 0.9f * top) << "still at speed at the end";
    expectUprightAndApart();
}

TEST_P(ProvingGroundTest, ClimbsTheTenDegreeSlope) {
    build(road->slope10Foot.x - 300.f);
    settle();
    EXPECT_TRUE(driveTo(road->slope10Top.x + 40.f, 1800)) << "stalled at x " << truck->truckPosition().x;
    expectUprightAndApart();
}

TEST_P(ProvingGroundTest, BrakesOnTheTenDegreeSlope) {
    build(road->slope10Foot.x - 300.f);
    settle();
    ASSERT_TRUE(driveTo(road->slope10Foot.x + 150.f, 900)) << "never reached the 10° slope";
    // Neither pedal: the truck runs on up the slope until it stops or turns back; from there
    // the motor at rate 0 holds the driven wheel, or not.
    int frames = 0;
    do drive(false, false, 1);
    while (truck->chassisBody->getVelocity().x > 0.f && ++frames < 900);
    ASSERT_LT(truck->truckPosition().x, road->slope10Top.x - 100.f) << "ran over the top";
    const Vec2 held = truck->truckPosition();
    drive(false, false, 180);
    EXPECT_LT(truck->truckPosition().distance(held), 5.f) << "the brake does not hold it";
    EXPECT_LT(standingSpin(30), 0.1f) << "jitters while held";
    expectUprightAndApart();
}

TEST_P(ProvingGroundTest, ClimbsTheTwentyDegreeSlope) {
    build(road->slope20Foot.x - 300.f);
    settle();
    // Every truck, loaded, climbs it from a standing start 300 before its foot.
    EXPECT_TRUE(driveTo(road->slope20Top.x + 40.f, 1200)) << "stalled at x " << truck->truckPosition().x;
    expectUprightAndApart();
}

TEST_P(ProvingGroundTest, ReversesBackwards) {
    build(400.f);
    settle();
    const float x0 = truck->truckPosition().x;
    drive(false, true, 180);
    EXPECT_LT(truck->truckPosition().x - x0, -40.f);
    EXPECT_LT(speed(), 0.f);
    expectUprightAndApart();
}

TEST_P(ProvingGroundTest, LoadAtModerateDrivingAndInASlam) {
    build(-2000.f);
    settle();
    ASSERT_FALSE(load.empty());
    const int atLoading = lostCount();
    EXPECT_EQ(atLoading, GetParam().lostAtLoading);
    drive(true, false, 120);
    drive(false, false, 180);
    EXPECT_EQ(lostCount(), atLoading + GetParam().shakenOffPullingAway) << "lost a piece pulling away";

    // Full speed, then straight into reverse. Every bed is walled by its cab at the front, and the
    // reverse rate can brake the truck no harder than the driven tyres grip, which is no harder
    // than they pull away: the load slides up against the cab and stays aboard.
    while (truck->motorJoint->getRate() < GetParam().cap) drive(true, false, 1);
    drive(true, false, 60);
    const int beforeSlam = lostCount();
    drive(false, true, 120);
    drive(false, false, 120);
    EXPECT_EQ(lostCount(), beforeSlam);
    expectUprightAndApart();
}

TEST_P(ProvingGroundTest, CrossesBothPlankBridgesAtPartThrottle) {
    crossBridges([](int f) { return f % 30 < 20; });
}

// Flat out the truck meets the sag at full speed; a crossing that only works from one start point
// is luck, so it has to work from three.
TEST_P(ProvingGroundTest, CrossesBothPlankBridgesFlatOut) {
    for (float start : {400.f, 379.f, 357.f}) {
        SCOPED_TRACE(start);
        crossBridges([](int) { return true; }, start, GetParam().flatOutBridgeTilt);
    }
}

// A mine switch and, further on, an explosive bulb on the flat, driven into flat out. The wheels
// roll over the switch without shoving it along. A truck may push the bulb a little, then climbs
// over it or stands at it until the switch's countdown blows it away; it does not carry it off
// down the road.
TEST_P(ProvingGroundTest, DrivesOverTheMineSwitchAndBarelyPushesABulb) {
    build(-1500.f);
    MineSwitch mineSwitch;
    mineSwitch.createMineSwitch(course, world(), {-1250.f, kRoadY + 15.f});
    ExplosiveBulbs bulbs;
    bulbs.createExplosiveBulb(course, 1, {-950.f, kRoadY + 20.f});
    settle();
    std::vector<std::pair<Node*, Vec2>> parts;
    Node* bulb = nullptr;
    for (Node* n : course->getChildren()) {
        if (n->getTag() == 4) parts.emplace_back(n, n->getPosition());
        if (n->getTag() == 5) bulb = n;
    }
    ASSERT_EQ(parts.size(), 2u);
    ASSERT_NE(bulb, nullptr);
    const Vec2 bulbAt = bulb->getPosition();
    drive(true, false, 900);
    EXPECT_GT(truck->truckPosition().x, -1250.f + 60.f) << "did not get over the switch";
    for (auto [part, at] : parts) EXPECT_LT(part->getPosition().distance(at), 10.f) << "the switch was shoved along";
    EXPECT_LT(std::fabs(bulb->getPositionX() - bulbAt.x), 40.f) << "the bulb was pushed down the road";
}

TEST_P(ProvingGroundTest, SameRunSameBodiesBitForBit) {
    auto run = [this] {
        build(0.f);
        drive(false, false, 120);
        drive(true, false, 240);
        drive(false, true, 60);
        drive(false, false, 60);
        std::vector<float> state;
        for (PhysicsBody* b : world()->getBodies()) {
            state.push_back(b->getPosition().x);
            state.push_back(b->getPosition().y);
            state.push_back(b->getRotation());
        }
        return state;
    };
    const std::vector<float> first = run();
    const std::vector<float> second = run();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

TEST_P(ProvingGroundTest, Screenshot) {
    build(0.3f * W());
    settle();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "haulix-provingground";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(screenshot((dir / (std::string(GetParam().name) + ".png")).string()));
    drive(true, false, 60);
    EXPECT_TRUE(screenshot((dir / (std::string(GetParam().name) + "_pulling_away.png")).string()));
}

INSTANTIATE_TEST_SUITE_P(AllLoads, ProvingGroundTest, ::testing::ValuesIn(kLoads), caseName);

// The four explosions, each a few frames after it went off, for looking at.
class ProvingGroundExplosionsTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        setContentScale(gameContentScale());
    }
    static int activeEffects(Node* parent) {
        int n = 0;
        for (Node* child : parent->getChildren())
            if (auto* p = dynamic_cast<ParticleSystem*>(child); p && p->isActive() && p->getPositionY() > -100.f) ++n;
        return n;
    }
    void shoot(const std::string& name) {
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "haulix-provingground";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(screenshot((dir / (name + ".png")).string()));
    }
};

TEST_F(ProvingGroundExplosionsTest, EveryExplosionShows) {
    const Vec2 at{240.f, 120.f};
    {
        Node* course = startPhysicsScene();
        TNT crates;
        crates.createObjects(course, 1, at);
        crates.slots[0]->setTag(collision::kTagLost);
        crates.updateTNTTexture();
        EXPECT_EQ(crates.explosion1->getPosition(), crates.slots[0]->getPosition());
        stepFrames(8);
        EXPECT_TRUE(crates.explosion1->isActive());
        shoot("explosion_crate");
    }
    {
        Node* course = startPhysicsScene();
        HighlyExplosiveTNT crates;
        crates.createObjects(course, 1, at);
        crates.slots[0]->setTag(collision::kTagLost);
        crates.updateExplosiveTNTTexture(course);
        stepFrames(8);
        EXPECT_TRUE(crates.explosion1->isActive());
        shoot("explosion_highly_explosive_crate");
    }
    {
        Node* course = startPhysicsScene();
        TNTForBridgeExplosion charge;
        charge.explodeExplosiveTNT(course, at);
        stepFrames(8);
        EXPECT_EQ(activeEffects(course), 2);
        shoot("explosion_charge");
    }
    {
        Node* course = startPhysicsScene();
        ExplosiveBulbs bulbs;
        bulbs.explodeExplosiveBulb(course, at);
        stepFrames(8);
        EXPECT_EQ(activeEffects(course), 2);
        shoot("explosion_bulb");
    }
}
