// SPDX-License-Identifier: MIT
// Every course as built: layout rules, the distance read-out, explosions of tagged hazards,
// and the geometry that makes each level playable, read from the nodes and bodies the game made.
#include "CourseWorld.h"
#include "support/GameFixture.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/storage/UserDefault.h"
#include "game/hazards/Bridge.h"
#include "game/hazards/Kinds.h"
#include "game/level/LevelScene.h"
#include "game/level/Levels.h"
#include "game/shapes/Collision.h"
#include "game/vehicles/TruckAssembly.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

using engine::Director;
using engine::Node;
using engine::Rect;
using engine::Vec2;

namespace {

std::string levelName(const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); }

float right(const Rect& r) { return r.origin.x + r.size.width; }
float top(const Rect& r) { return r.origin.y + r.size.height; }
float midX(const Rect& r) { return r.origin.x + 0.5f * r.size.width; }

// Dynamic hazards keep their sprite's tag: planks and stones 12, bulbs 5; charges are the bodies
// with category 7 (armed) and no tag.
std::vector<Node*> charges(const Course& c) {
    std::vector<Node*> out;
    for (auto* child : c.getChildren())
        if (auto* b = child->getPhysicsBody(); b && b->getCategoryBitmask() == 7) out.push_back(child);
    return out;
}

}  // namespace

// One content scale per process: the shape cache keeps the scale a file was first loaded with.
// This file builds twice, at the fixture's scale of 1 and at the default window's.
#ifndef COURSE_TEST_CONTENT_SCALE
#define COURSE_TEST_CONTENT_SCALE 1.f
#endif

class CourseTest : public GameFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Director::getInstance().setContentScaleFactor(COURSE_TEST_CONTENT_SCALE);
    }

    // The course in a running physics scene, as the level holds it.
    CourseHandle build() {
        Node* layer = startPhysicsScene();
        CourseHandle h = buildCourse(GetParam());
        EXPECT_NE(h.course, nullptr);
        if (h.course) layer->addChild(h.course);
        return h;
    }
    const course::CourseData& data() const { return levelEntry(GetParam()).course; }
    // The level as the game starts it, and the course it drives on.
    std::pair<LevelScene*, Course*> startLevel() {
        Director::getInstance().runWithScene(createLevelScene(GetParam()));
        auto* level = LevelScene::fromScene(Director::getInstance().getRunningScene());
        auto* course = level ? dynamic_cast<Course*>(level->getCourse()->layer()) : nullptr;
        return {level, course};
    }
};

TEST_P(CourseTest, PiecesChainFromTheLeftEdgeAndTheTerminalEndsTheRoad) {
    CourseHandle h = build();
    ASSERT_NE(h.course, nullptr);
    const auto& c = *h.course;
    const float W = 480.f, H = 320.f;
    ASSERT_EQ(c.pieces.size(), data().pieces.size());
    float expectedX = -0.5f * W;
    for (std::size_t i = 0; i < c.pieces.size(); ++i) {
        const auto* p = c.pieces[i];
        const auto& spec = data().pieces[i];
        SCOPED_TRACE(spec.image);
        EXPECT_FLOAT_EQ(p->getBoundingBox().origin.x, expectedX);
        EXPECT_FLOAT_EQ(p->getPositionY(), spec.y * H);
        EXPECT_EQ(p->getTag(), collision::kTagGround);
        EXPECT_EQ(p->getLocalZOrder(), -1);
        const auto* body = p->getPhysicsBody();
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->isDynamic());
        EXPECT_EQ(body->getCategoryBitmask(), 1u);
        EXPECT_EQ(body->getCollisionBitmask(), 5u);
        EXPECT_EQ(body->getContactTestBitmask(), 1u);
        EXPECT_LE(p->getBoundingBox().size.width, 4096.f * spec.scale) << "texture wider than 4096 px";
        expectedX = right(p->getBoundingBox()) + (i == 0 ? data().gap * W : 0.f);
    }
    const Rect t = c.terminal->getBoundingBox();
    EXPECT_FLOAT_EQ(t.origin.x, right(c.pieces.back()->getBoundingBox()));
    EXPECT_FLOAT_EQ(c.terminal->getPositionY(), data().terminalY * H);
    // The mirrored crane stands on the middle of the terminal's top edge, facing back.
    EXPECT_NEAR(c.mirroredCrane->getPositionX(), midX(t), 1e-3);
    EXPECT_NEAR(c.mirroredCrane->getPositionY(), top(t), 1e-3);
    EXPECT_FLOAT_EQ(c.mirroredCrane->getScaleX(), -c.crane->getScaleX());
    EXPECT_EQ(c.mirroredCrane->getTag(), Node::INVALID_TAG);
    EXPECT_EQ(c.mirroredCrane->getPhysicsBody(), nullptr);
}

TEST_P(CourseTest, EveryBuildCountsOneSession) {
    settings().setIntegerForKey("sessionTime", 0);
    build();
    EXPECT_EQ(settings().getIntegerForKey("sessionTime", -1), 1);
    build();
    EXPECT_EQ(settings().getIntegerForKey("sessionTime", -1), 2);
}

// What the player sees must be where the wheels roll: the crane stands on the road, the last
// piece meets the terminal's top, signs and props stand on the ground, and every hazard starts
// in the open air (a body made inside the ground is shot out of it).
TEST_P(CourseTest, CraneTerminalSignsPropsAndHazardsMeetTheRoad) {
    {
        CourseHandle h = build();
        ASSERT_NE(h.course, nullptr);
        const auto& c = *h.course;

        const Footing crane = footingOf(*c.crane, "crane");
        for (float x : {crane.left, 0.5f * (crane.left + crane.right), crane.right}) {
            const auto road = surfaceAt(c, x);
            ASSERT_TRUE(road) << "no road under the crane at x = " << x;
            EXPECT_NEAR(*road, crane.y, 3.f) << "crane foot at x = " << x;
        }
        const float end = c.terrainEnd();
        const auto lastRoad = surfaceAt(c, end - 0.5f);
        ASSERT_TRUE(lastRoad);
        const float dock = topOf(*c.terminal, "terminal");
        EXPECT_NEAR(dock, top(c.terminal->getBoundingBox()), 0.5f) << "the dock is the top of the terminal picture";
        EXPECT_GE(*lastRoad, dock - 3.f) << "the dock is out of reach";
        EXPECT_LE(*lastRoad, dock + 25.f) << "the road ends too high above the dock";

        for (auto* child : c.getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (!sprite || child == c.cameraTarget || child->getPhysicsBody()) continue;
            if (child == c.mirroredCrane) continue;
            const Rect box = child->getBoundingBox();
            const float x = child->getPositionX();
            const auto road = surfaceAt(c, x);
            if (!road) continue;  // past the terrain end: the stop sign on the terminal
            // A sign or prop may stand behind the road with its foot hidden, but it must not
            // float and must still show above the road.
            EXPECT_LE(box.origin.y, *road + 15.f) << "floats at x = " << x;
            if (child->getLocalZOrder() < 0) {
                EXPECT_GE(top(box), *road + 0.25f * box.size.height) << "hidden behind the road at x = " << x;
            } else {
                const auto bottom = groundBottomAt(c, x);
                ASSERT_TRUE(bottom);
                EXPECT_GE(box.origin.y, *bottom) << "front prop below the ground picture at x = " << x;
            }
        }
        for (auto* child : c.getChildren()) {
            auto* body = child->getPhysicsBody();
            if (!body || !body->isDynamic()) continue;
            const Rect box = child->getBoundingBox();
            for (float x : {box.origin.x + 1.f, midX(box), right(box) - 1.f}) {
                const auto road = surfaceAt(c, x);
                if (!road) continue;
                EXPECT_GE(box.origin.y, *road - 0.5f) << "hazard starts inside the ground at x = " << x;
            }
        }
    }
}

// Every sign and prop stands on the ground the wheels touch: the lowest opaque row of its picture
// lies on the road under its middle, neither buried in the soil nor hanging over it.
TEST_P(CourseTest, EveryPropAndSignStandsOnTheGround) {
    CourseHandle h = build();
    ASSERT_NE(h.course, nullptr);
    const auto& c = *h.course;
    std::vector<std::string> images;
    for (const auto& d : data().decorations) images.push_back(d.image);
    for (const auto& s : data().signs) images.push_back(s.image);

    std::size_t checked = 0;
    for (auto* child : c.getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (!sprite || child->getPhysicsBody() || child == c.cameraTarget || child == c.mirroredCrane) continue;
        const auto* texture = sprite->getTexture();
        if (!texture) continue;
        const std::string& name = texture->getName();
        const auto image = std::find_if(images.begin(), images.end(), [&](const std::string& i) {
            return name.size() >= i.size() && name.compare(name.size() - i.size(), i.size(), i) == 0;
        });
        if (image == images.end()) continue;
        ++checked;
        const float x = child->getPositionX();
        SCOPED_TRACE(*image + " at x = " + std::to_string(x));
        const auto foot = footOf(*sprite);
        ASSERT_TRUE(foot) << "no opaque pixel";
        const auto ground = groundAt(c, x);
        ASSERT_TRUE(ground) << "no ground under it";
        EXPECT_NEAR(foot->y, *ground, 3.f);
    }
    EXPECT_EQ(checked, images.size()) << "not every sign and prop of the course was found";
}

// Once the hazards have fallen: each charge stands in its shaft with its top where a passing tyre
// meets it, and no plank lies over it; bulbs and the mine switch rest on the road, and for ten
// seconds more with no truck near they do not move.
TEST_P(CourseTest, HazardsSettleWhereTheTruckMeetsThem) {
    {
        CourseHandle h = build();
        ASSERT_NE(h.course, nullptr);
        auto& c = *h.course;
        h.addTruck(world());
        stepFrames(180);
        for (auto* charge : charges(c)) {
            const Rect box = charge->getBoundingBox();
            const float x = midX(box);
            // The rims just outside the shaft (10 wide; the charge may lean on either wall).
            const auto left = surfaceAt(c, x - 11.f), rightRim = surfaceAt(c, x + 11.f);
            ASSERT_TRUE(left && rightRim);
            const float high = std::max(*left, *rightRim);
            SCOPED_TRACE("charge at x = " + std::to_string(x));
            // A tyre skims a 10-unit shaft without dipping into it, so the top
            // must stand clear of both rims; much higher and it is a kerb that throws the load.
            EXPECT_GT(top(box), high + 2.f) << "a passing tyre skims over the charge";
            EXPECT_LT(top(box), high + 5.f) << "the charge stands up like a kerb";
            for (auto* obstacle : childrenWithTag(c, 12)) {
                const Rect p = obstacle->getBoundingBox();
                const bool over = p.origin.x < box.origin.x + box.size.width && right(p) > box.origin.x;
                if (std::max(p.size.width, p.size.height) < 15.f)
                    EXPECT_FALSE(over && std::fabs(p.origin.y - top(box)) < 3.f) << "a stone rests on the charge";
                else
                    EXPECT_FALSE(over && p.origin.y >= top(box) - 1.f) << "a plank shields the charge";
            }
        }
        for (auto* bulb : childrenWithTag(c, collision::kTagBulb)) {
            const Rect box = bulb->getBoundingBox();
            const auto road = surfaceAt(c, midX(box));
            ASSERT_TRUE(road);
            EXPECT_NEAR(box.origin.y, *road, 12.f) << "bulb at x = " << midX(box);
        }
        for (auto* part : childrenWithTag(c, 4)) {
            const Rect box = part->getBoundingBox();
            const auto road = surfaceAt(c, midX(box));
            ASSERT_TRUE(road);
            EXPECT_NEAR(box.origin.y, *road, 10.f) << "mine switch at x = " << midX(box);
        }
        // And there they stay until a truck comes: a bulb that rolls or slides off on its own
        // waits nowhere near where the course put it.
        std::vector<std::pair<Node*, Vec2>> resting;
        for (int tag : {collision::kTagBulb, 4})
            for (auto* n : childrenWithTag(c, tag)) resting.emplace_back(n, n->getPosition());
        stepFrames(600);
        for (auto [n, at] : resting)
            EXPECT_LT(n->getPosition().distance(at), 3.f)
                << "tag " << n->getTag() << " from x = " << at.x << " went to " << n->getPositionX();
    }
}

// Neighbouring pieces meet at the same height (bridges included), and a plank bridge holds the
// gap between its fixed ends.
TEST_P(CourseTest, RoadIsContinuousAndGapsAreBridged) {
    CourseHandle h = build();
    ASSERT_NE(h.course, nullptr);
    auto& c = *h.course;
    for (std::size_t i = 0; i + 1 < c.pieces.size(); ++i) {
        const float join = c.pieces[i + 1]->getBoundingBox().origin.x;
        if (i == 0 && data().gap > 0.f) continue;
        const auto before = surfaceAt(c, join - 0.25f), after = surfaceAt(c, join + 0.25f);
        ASSERT_TRUE(before && after);
        EXPECT_NEAR(*before, *after, 1.5f) << "step at the join x = " << join;
    }
    if (data().gap <= 0.f) return;
    // The plank bridge hangs from two fixed ends laid on the rims of the gap.
    h.addTruck(world());
    auto* bridge = dynamic_cast<ClassicBridge*>(c.hazardPart(hazards::kinds::Bridge));
    ASSERT_NE(bridge, nullptr);
    const float gapLeft = right(c.pieces[0]->getBoundingBox());
    const float gapRight = c.pieces[1]->getBoundingBox().origin.x;
    const Rect leftEnd = bridge->parts[0]->getBoundingBox();
    const Rect rightEnd = bridge->parts[1]->getBoundingBox();
    EXPECT_NEAR(leftEnd.origin.x, gapLeft, 0.02f * 480.f);
    EXPECT_NEAR(right(rightEnd), gapRight, 0.02f * 480.f);
    EXPECT_NEAR(top(leftEnd), *surfaceAt(c, gapLeft - 1.f), 6.f) << "left end is not level with the road";
    EXPECT_NEAR(top(rightEnd), *surfaceAt(c, gapRight + 1.f), 6.f) << "right end is not level with the road";
    // Once it has settled, the five planks hang across the gap, not down into it.
    stepFrames(240);
    const float lowRim = std::min(*surfaceAt(c, gapLeft - 1.f), *surfaceAt(c, gapRight + 1.f));
    for (std::size_t i = 2; i < bridge->parts.size(); ++i) {
        const Rect box = bridge->parts[i]->getBoundingBox();
        EXPECT_GT(midX(box), gapLeft);
        EXPECT_LT(midX(box), gapRight);
        EXPECT_GT(top(box), lowRim - 60.f) << "plank " << i - 1 << " sags into the gap";
    }
}

TEST_P(CourseTest, LevelPlacesTheTruckAndItsLoadOnTheRoad) {
    const auto [level, c] = startLevel();
    ASSERT_NE(level, nullptr);
    ASSERT_NE(c, nullptr);
    stepFrames(180);  // the load comes at 1 s; one more second to settle
    EXPECT_EQ(level->fallenLoads, 0) << "a load fell off while the truck stood at the crane";
    const Vec2 chassis(c->cameraTarget->getPositionX() - data().cameraLead * 480.f, c->cameraTarget->getPositionY());
    const auto road = surfaceAt(*c, chassis.x);
    ASSERT_TRUE(road);
    const float clearance = chassis.y - *road;
    EXPECT_GT(clearance, 20.f);
    EXPECT_LT(clearance, 70.f);
    // Every load rides above the road, near the truck.
    for (auto* load : childrenWithTag(*c, 10)) {
        const Rect box = load->getBoundingBox();
        const auto under = surfaceAt(*c, midX(box));
        ASSERT_TRUE(under);
        EXPECT_GT(box.origin.y, *under + 10.f) << "load at x = " << midX(box) << " is off the truck";
        EXPECT_LT(std::abs(midX(box) - chassis.x), 220.f);
    }
    // The camera keeps the chassis at mid-height: the screen's bottom edge, 160 below it, must
    // stay inside the ground wherever the road goes.
    for (float x = c->pieces.front()->getBoundingBox().origin.x + 1.f; x < c->terrainEnd() - 1.f; x += 4.f) {
        const auto s = surfaceAt(*c, x), bottom = groundBottomAt(*c, x);
        if (!s || !bottom) continue;
        EXPECT_GE(*s + clearance - 160.f, *bottom) << "the backdrop shows under the ground at x = " << x;
    }
}

// The first frame is drawn before any action runs: the camera must already sit on its target.
TEST_P(CourseTest, CameraIsOnTheTruckBeforeTheFirstFrame) {
    const auto [level, c] = startLevel();
    ASSERT_NE(level, nullptr);
    ASSERT_NE(c, nullptr);
    const Vec2 onScreen = c->convertToWorldSpace(c->cameraTarget->getPosition());
    const auto visible = Director::getInstance().getVisibleSize();
    const Vec2 origin = Director::getInstance().getVisibleOrigin();
    EXPECT_NEAR(onScreen.x, origin.x + 0.5f * visible.width, 0.5f);
    EXPECT_NEAR(onScreen.y, origin.y + 0.5f * visible.height, 0.5f);
    EXPECT_GT(c->cameraTarget->getPositionX(), 0.f) << "the target has not been moved to the truck yet";
}

INSTANTIATE_TEST_SUITE_P(Courses, CourseTest, ::testing::Range(1, levelCount() + 1), levelName);

class CourseRulesTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Director::getInstance().setContentScaleFactor(COURSE_TEST_CONTENT_SCALE);
    }
    CourseHandle build(int level) {
        Node* layer = startPhysicsScene();
        CourseHandle h = buildCourse(level);
        if (h.course) layer->addChild(h.course);
        return h;
    }
    int plays(const std::string& file) const {
        int n = 0;
        for (const auto& e : audio().events())
            if (e.kind == engine::RecordingAudioBackend::Kind::Play && e.file == file) ++n;
        return n;
    }
    bool preloaded(const std::string& file) const {
        for (const auto& e : audio().events())
            if (e.kind == engine::RecordingAudioBackend::Kind::Preload && e.file == file) return true;
        return false;
    }
};

TEST_F(CourseRulesTest, StartSoundIsPreloadedAlwaysAndPlayedOnlyWithSoundOn) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "sound on" : "sound off");
        setSoundEnabled(on);
        audio().clear();
        CourseHandle h = build(1);
        EXPECT_TRUE(preloaded("truckStart.mp3"));
        h.addTruck(world());
        EXPECT_EQ(plays("truckStart.mp3"), on ? 1 : 0);
    }
}

// The read-out truncates toward zero, and where the distance offset differs from the camera
// lead it runs ahead of the chassis by (d - k)·W.
TEST_F(CourseRulesTest, RemainingDistanceTruncatesAndCarriesTheOffset) {
    struct Case {
        int level;
        float pastEnd;
        int expected;
    };
    for (const Case& k : {Case{1, 9.5f, -9}, Case{1, 10.f, -10}, Case{1, -25.25f, 25}, Case{3, 105.5f, -9},
                          Case{3, 106.f, -10}, Case{7, 19.6f, -10}, Case{8, 19.f, -9}}) {
        SCOPED_TRACE("level " + std::to_string(k.level) + ", " + std::to_string(k.pastEnd) + " past the end");
        CourseHandle h = build(k.level);
        ASSERT_NE(h.course, nullptr);
        h.addTruck(world());
        TruckAssembly* truck = h.truck();
        ASSERT_NE(truck, nullptr);
        truck->bodySprite->setPosition(h.course->terrainEnd() + k.pastEnd, 100.f);
        h.update();
        EXPECT_EQ(h.course->remainingDistance(), k.expected);
    }
}

namespace {
std::vector<std::string>* capturedLines = nullptr;
void captureLine(engine::log::Level, const std::string& line) {
    if (capturedLines) capturedLines->push_back(line);
}
}  // namespace

// The development line "done" marks the body of piece "levelN-2" in levels 4 to 10; level 5's
// second piece is the bridge, so its line comes with the third.
TEST_F(CourseRulesTest, SecondHillBodyWritesItsLogLine) {
    for (int level : {3, 4, 5, 10}) {
        SCOPED_TRACE("level " + std::to_string(level));
        std::vector<std::string> lines;
        capturedLines = &lines;
        engine::log::setVerbose(true);
        engine::log::setSink(captureLine);
        build(level);
        engine::log::setSink(nullptr);
        engine::log::setVerbose(false);
        capturedLines = nullptr;
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "done"), level >= 4 ? 1 : 0);
    }
}

TEST_F(CourseRulesTest, ExplosionsUseUpTaggedHazardsOneAtATime) {
    CourseHandle h = build(8);
    ASSERT_NE(h.course, nullptr);
    auto& c = *h.course;
    const std::size_t before = c.getChildrenCount();
    c.explode();
    c.explodeTNT();
    c.explodeBulb();
    stepFrames(1);
    EXPECT_EQ(c.getChildrenCount(), before) << "nothing is tagged yet: nothing may happen";

    auto armed = charges(c);
    ASSERT_EQ(armed.size(), 3u);
    armed[2]->setTag(collision::kTagFiredCharge);
    armed[0]->setTag(collision::kTagFiredCharge);
    const Vec2 first = c.getChildByTag(collision::kTagFiredCharge)->getPosition();
    c.explode();
    stepFrames(1);
    ASSERT_EQ(childrenWithTag(c, collision::kTagFiredCharge).size(), 1u);
    EXPECT_NE(c.getChildByTag(collision::kTagFiredCharge)->getPosition(), first);
    EXPECT_GT(c.getChildrenCount(), before) << "debris and flames join the course";
    c.explodeTNT();
    stepFrames(1);
    EXPECT_TRUE(childrenWithTag(c, collision::kTagFiredCharge).empty());
    const std::size_t after = c.getChildrenCount();
    c.explodeTNT();
    stepFrames(1);
    EXPECT_EQ(c.getChildrenCount(), after);
}

TEST_F(CourseRulesTest, BulbsExplodeOnePerCall) {
    CourseHandle h = build(3);
    ASSERT_NE(h.course, nullptr);
    auto& c = *h.course;
    ASSERT_EQ(childrenWithTag(c, collision::kTagBulb).size(), 2u);
    c.explodeBulb();
    stepFrames(1);
    EXPECT_EQ(childrenWithTag(c, collision::kTagBulb).size(), 1u);
    c.explodeBulb();
    c.explodeBulb();
    stepFrames(1);
    EXPECT_TRUE(childrenWithTag(c, collision::kTagBulb).empty());
}

// The trailer truck's hitch sits high over its driven axle, so the trailer's pull can stand the
// tractor on its back wheels. On its own two courses, held flat out or eased off now and then, it
// must never pitch past 50° (eased off on level 4 it pitches to 48° at walking pace and settles).
TEST_F(CourseRulesTest, TrailerTruckDoesNotRearOnItsCourses) {
    if (COURSE_TEST_CONTENT_SCALE != gameContentScale()) GTEST_SKIP() << "the game drives at one content scale only";
    struct Drive {
        int level;
        const char* name;
        std::function<bool(int)> pedal;
    };
    const Drive drives[] = {
        {4, "held", [](int) { return true; }},
        {4, "2 s on, 1 s off", [](int f) { return f % 180 < 120; }},
        {8, "held", [](int) { return true; }},
        {8, "3 s on, 1 s off", [](int f) { return f % 240 < 180; }},
    };
    for (const Drive& d : drives) {
        SCOPED_TRACE(std::string("level ") + std::to_string(d.level) + ", " + d.name);
        CourseHandle h = build(d.level);
        ASSERT_NE(h.course, nullptr);
        h.addTruck(world());
        TruckAssembly* truck = h.truck();
        ASSERT_NE(truck, nullptr);
        float steepest = 0.f;
        const float startX = truck->truckPosition().x;
        // The level drops the load a second after the truck; the driver starts a second later
        // and stops at the terminal, where the level would have been won.
        for (int f = 0; f < 120 + 3600 && truck->truckPosition().x < h.course->terrainEnd(); ++f) {
            if (f == 60) h.addLoad();
            truck->update();
            h.update();
            truck->accelerate(f >= 120 && d.pedal(f - 120));
            stepFrames(1);
            steepest = std::max(steepest, std::abs(truck->bodySprite->getRotation()));
        }
        EXPECT_LT(steepest, 50.f);
        EXPECT_GT(truck->truckPosition().x - startX, 1500.f) << "did not get far enough to meet the climbs";
    }
}
