// SPDX-License-Identifier: MIT
// The level scene's rules on a fake course whose distance, hazards and truck the test controls.
#include "support/GameFixture.h"

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/storage/UserDefault.h"
#include "game/records/BestRuns.h"
#include "game/input/Controls.h"
#include "game/screens/GameOver.h"
#include "game/hud/GameProgress.h"
#include "game/level/LevelScene.h"
#include "game/level/Levels.h"
#include "game/scenery/RuningHills.h"

#include <algorithm>
#include <limits>
#include <map>

using namespace engine;

namespace {

// Gives the level scene a course without building scenery or a truck. What the scene reads, such
// as distance or completeness, is a plain field the test sets. What it orders is either counted by
// name in `calls` or, for the pedals, kept as the last value given.
struct FakeCourse : LevelCourse {
    explicit FakeCourse(Layer* l) : ground(l) {}
    Node* layer() override { return ground; }
    // Only notes that the scene asked for a truck; no body is added to the world.
    void addTruck(PhysicsWorld*) override { truck = true; }
    void addLoad() override { ++calls["addLoad"]; }
    void update() override { ++calls["update"]; }
    int remainingDistance() override { return distance; }
    void explodeTNT() override { ++calls["explodeTNT"]; }
    void explodeBulb() override { ++calls["explodeBulb"]; }
    void explode() override { ++calls["explode"]; }
    bool soundEnabled() const override { return sound; }
    // The real store, so unlock keys and records written by a win can be read or observed by the
    // tests.
    UserDefault* settings() const override { return &UserDefault::getInstance(); }
    bool hasTruck() const override { return truck; }
    bool isComplete() const override { return complete; }
    Node* truckChassis() const override { return nullptr; }
    void truckUpdate() override { ++calls["truckUpdate"]; }
    void accelerate(bool on) override { accelerating = on; }
    void reverse(bool on) override { reversing = on; }
    int ReturnAcceleration() override { return 0; }
    int ReturnSpeed() override { return 0; }
    void updateSmoke() override { ++calls["updateSmoke"]; }

    // A plain pointer: the level adds this layer to its children, and that keeps it alive.
    Layer* ground;
    bool truck = false;
    bool complete = true;
    // Far from the terminal, so nothing is won until a test lowers it to -10 or less.
    int distance = 1000;
    bool sound = true;
    bool accelerating = false;
    bool reversing = false;
    // Reading a name that was never called creates a zero entry, so tests can expect 0 without a
    // lookup first.
    std::map<std::string, int> calls;
};

// The real level scene with the real data of the given level, so per-level delays and rules are
// under test. Only the course is swapped, through createCourse.
class FakeLevel : public LevelScene {
public:
    // The leading :: picks the free function; inside the class the plain name would find the
    // scene's own levelData method.
    explicit FakeLevel(int level) : LevelScene(::levelData(level)) {}
    // Null until createCourse has run. The level owns the course, so this must not be used after
    // the level is gone.
    FakeCourse* fake = nullptr;

protected:
    OwnedCourse createCourse() override {
        OwnedCourse course(new FakeCourse(Layer::create()));
        // The pointer is taken before the return hands ownership to the level.
        fake = static_cast<FakeCourse*>(course.get());
        return course;
    }
};

}  // namespace

// Runs a level on the fake course and feeds it made-up contacts. One test may call start several
// times; `level`, `levelScene` and course() then refer to the latest level.
class LevelSceneTest : public GameFixture {
protected:
    FakeLevel* start(int levelNumber) {
        // Nodes kept from an earlier level are let go before the reset, so the reset can free them
        // as well.
        kept.clear();
        // Reset first: it drains the release pool.
        Director::getInstance().reset();
        Scene* s = Scene::createWithPhysics();
        s->getPhysicsWorld()->setGravity(Vec2(0, -100));
        auto* l = new FakeLevel(levelNumber);
        // Initialised with the scene's own world before it is added, so the tests can see through
        // the scene whether the level stopped its physics.
        EXPECT_TRUE(l->initWithPhysicsWorld(s->getPhysicsWorld()));
        l->autorelease();
        s->addChild(l);
        // The same level plus 7 rule the result screen relies on to find the next level.
        s->setTag(levelNumber + 7);
        Director::getInstance().runWithScene(s);
        level = l;
        levelScene = s;
        return l;
    }
    FakeCourse& course() const { return *level->fake; }
    // Steps until the clock has ticked `second` times.
    void untilSecond(int second) {
        // Gives up after 6000 frames, 100 seconds of play.
        ASSERT_TRUE(updateUntil(100 * 60, [&] { return level->elapsedSeconds >= second; }));
        // Catches a clock that is already beyond the wanted second, for which the wait above ends
        // at once.
        ASSERT_EQ(level->elapsedSeconds, second);
    }
    // A body on a fresh node kept out of the world, so only the contacts a test makes happen.
    Node* body(int tag, unsigned category, unsigned contactTest) {
        Node* node = Node::create();
        node->setTag(tag);
        PhysicsBody* b = PhysicsBody::create();
        b->addShape(PhysicsShapeCircle::create(5));
        b->setCategoryBitmask(category);
        b->setContactTestBitmask(contactTest);
        node->setPhysicsBody(b);
        // Holds a reference, as nothing else does for a node outside the scene, so a body survives
        // the frames stepped between two contacts.
        kept.emplace_back(node);
        return node;
    }
    // Hands the scene a contact directly, with the first shape of each body. Tests pass the pair
    // in either order, because the rules must not depend on which body comes first.
    bool touch(Node* a, Node* b) {
        PhysicsContact contact(a->getPhysicsBody()->getShapes().front(), b->getPhysicsBody()->getShapes().front());
        return level->onContactBegin(contact);
    }
    // Tag 10 is a load still on board. Touching something tagged 11 makes it a lost one.
    void loseLoad() { touch(body(10, 1, 1), body(11, 1, 1)); }
    // Null as long as no result screen is shown.
    GameOver* result() const { return static_cast<GameOver*>(levelScene->getChildByTag(GameOver::kTag)); }
    // The frame of each play, so a test can check when a sound came as well as how often.
    std::vector<std::uint64_t> playFrames(const std::string& file) const {
        std::vector<std::uint64_t> frames;
        for (const auto& s : audio().soundsOf(file)) frames.push_back(s.frame);
        return frames;
    }
    // The clock ticks once in 60 frames, so second 4 falls on frame 240.
    static std::uint64_t tickFrame(int second) { return static_cast<std::uint64_t>(second) * 60; }

    void TearDown() override {
        // The bodies have to go while the engine is still up, before the base class takes it down.
        kept.clear();
        GameFixture::TearDown();
    }

    FakeLevel* level = nullptr;
    Scene* levelScene = nullptr;
    std::vector<RefPtr<Node>> kept;
};

TEST_F(LevelSceneTest, BuildsItsLayersInOrder) {
    start(3);
    EXPECT_EQ(levelScene->getTag(), 10);
    EXPECT_TRUE(course().truck);
    ASSERT_NE(level->getHills(), nullptr);
    EXPECT_EQ(level->getControls()->getLocalZOrder(), 10);
    EXPECT_EQ(level->getDistanceLabel()->getLocalZOrder(), 1);
    EXPECT_EQ(level->getDistanceLabel()->getAnchorPoint(), Vec2(0, 1));
    // (24, 304) on a 480 by 320 view. With the anchor at its top left corner the text grows right
    // and down from there.
    EXPECT_EQ(level->getDistanceLabel()->getPosition(), Vec2(0.05f * 480, 0.95f * 320));
    ASSERT_NE(level->getProgress(), nullptr);
    EXPECT_EQ(level->getProgress()->iconCount, 2);
    // Backdrop behind, then hills and course at z 0 in that order.
    const auto& children = level->getChildren();
    EXPECT_EQ(children.front()->getLocalZOrder(), -1);
    EXPECT_EQ(children[1], level->getHills());
    EXPECT_EQ(children[2], course().ground);
    // 10000 stands for "not scheduled": a second that no run here reaches.
    EXPECT_EQ(level->bulbSecond, 10000);
    EXPECT_EQ(level->lossSecond, 10000);
    EXPECT_EQ(level->tntSecond, 10000);
}

TEST_F(LevelSceneTest, LevelSpecificLayers) {
    // Each start replaces the level before it, so the three parts share nothing.
    start(1);
    EXPECT_EQ(level->getProgress(), nullptr);
    start(5);
    EXPECT_EQ(level->getHills(), nullptr);
    start(9);
    EXPECT_EQ(level->getDistanceLabel()->getLocalZOrder(), 2);
    // Level 9 idles at another value than the rest, so code must not test for 10000 to learn
    // whether a loss is due.
    EXPECT_EQ(level->lossSecond, 1000000);
    EXPECT_EQ(level->getProgress()->iconCount, 3);
}

TEST_F(LevelSceneTest, DistanceLabel) {
    start(1);
    Label* label = level->getDistanceLabel();
    struct Case {
        int distance;
        const char* text;
        Color3B colour;
    };
    // Once blue, the label stays blue.
    for (const Case c : {Case{573, "57M", Color3B::RED}, Case{10, "1M", Color3B::RED}, Case{9, "000M", Color3B::BLUE},
                         Case{250, "25M", Color3B::BLUE}, Case{-40, "000M", Color3B::BLUE}}) {
        course().distance = c.distance;
        stepFrames(1);
        EXPECT_EQ(label->getString(), c.text) << c.distance;
        EXPECT_EQ(label->getColor(), c.colour) << c.distance;
    }
}

TEST_F(LevelSceneTest, LoadGoesOnOneSecondAfterTheStartOnce) {
    start(2);
    // The load is due on frame 60, so frame 59 must still be without it.
    stepFrames(59);
    EXPECT_EQ(course().calls["addLoad"], 0);
    stepFrames(1);
    EXPECT_EQ(course().calls["addLoad"], 1);
    stepFrames(300);
    EXPECT_EQ(course().calls["addLoad"], 1);
    // 360 frames have run by now, so the smoke is updated every 30.
    EXPECT_EQ(course().calls["updateSmoke"], 12);
}

// The pedals drive from the first frame, before the load is even dropped; "GO!" is only a word
// that waits for the load to rest. A pending loss takes the pedals away.
TEST_F(LevelSceneTest, PedalsDriveFromTheFirstFrameAndStopForAPendingLoss) {
    start(1);
    Node* item = body(10, 1, 1);
    // Placed in the course layer, where the hint looks for loads to come to rest.
    course().layer()->addChild(item);
    // Without gravity the speed set next lasts, and the load slides until the test stops it.
    item->getPhysicsBody()->setGravityEnable(false);
    item->getPhysicsBody()->setVelocity(Vec2(20, 0));
    level->getControls()->setPedals(true, false);
    stepFrames(1);
    EXPECT_TRUE(course().accelerating) << "the first frame's pedal did not reach the truck";
    ASSERT_TRUE(updateUntil(90, [&] { return level->getLoadingHint().framesSinceLoad() >= 0; }));
    // The shortest wait is over, so only the sliding load can still hold "GO!" back.
    stepFrames(LoadingHint::kMinFrames + 30);
    EXPECT_TRUE(course().accelerating);
    EXPECT_FALSE(level->getLoadingHint().saidGo()) << "GO! under a load still sliding";
    item->getPhysicsBody()->setVelocity(Vec2(0, 0));
    stepFrames(LoadingHint::kCalmFrames + 2);
    EXPECT_TRUE(level->getLoadingHint().saidGo());
    EXPECT_TRUE(course().accelerating);
    // Level 1 carries a single load, so one fall is enough for a pending loss. The pedal stays
    // pressed, yet the truck must no longer get it.
    loseLoad();
    stepFrames(1);
    EXPECT_FALSE(course().accelerating);
}

// A load that never comes to rest still gets its "GO!" in the end.
TEST_F(LevelSceneTest, GoShowsAtTheLatestAfterTheWait) {
    start(1);
    Node* item = body(10, 1, 1);
    course().layer()->addChild(item);
    item->getPhysicsBody()->setGravityEnable(false);
    ASSERT_TRUE(updateUntil(90, [&] { return level->getLoadingHint().framesSinceLoad() >= 0; }));
    for (int i = 0; i < LoadingHint::kMaxFrames - 1; ++i) {
        // The direction flips each frame, so the load never has a calm stretch.
        item->getPhysicsBody()->setVelocity(Vec2(0, i % 2 ? 30.f : -30.f));
        stepFrames(1);
    }
    EXPECT_FALSE(level->getLoadingHint().saidGo());
    // -1 means that the load has not settled; "GO!" then comes from the longest wait alone.
    EXPECT_EQ(level->getLoadingHint().settledAt(), -1);
    stepFrames(2);
    EXPECT_TRUE(level->getLoadingHint().saidGo());
}

TEST_F(LevelSceneTest, SuccessNeedsMinusTenNotMinusNine) {
    start(1);
    course().distance = -9;
    untilSecond(3);
    EXPECT_EQ(result(), nullptr);
    // The limit itself counts: -10 wins on the next tick, where -9 did not.
    course().distance = -10;
    untilSecond(4);
    ASSERT_NE(result(), nullptr);
    EXPECT_EQ(result()->titleLabel->getString(), "Completed");
    EXPECT_EQ(result()->detailLabel->getString(), "Received Load: 1");
    EXPECT_EQ(result()->timeLabel->getString(), "0 :0 :4");
    EXPECT_EQ(level->result(), LevelScene::Result::Won);
    // A decided level stops its physics world, so nothing moves behind the screen.
    EXPECT_EQ(levelScene->getPhysicsWorld()->getSpeed(), 0.f);
    EXPECT_EQ(playFrames("levelComplete.wav"), std::vector<std::uint64_t>{tickFrame(4)});
    // The default is true, so false proves that the win wrote the key.
    EXPECT_FALSE(settings().getBoolForKey("isLockLevel2", true));
    // The clock has stopped.
    stepFrames(300);
    EXPECT_EQ(level->elapsedSeconds, 4);
    EXPECT_EQ(allWithTag(levelScene, GameOver::kTag).size(), 1u);
}

TEST_F(LevelSceneTest, SilentCourseWinsWithoutTheJingle) {
    start(4);
    course().sound = false;
    course().distance = -100;
    untilSecond(1);
    ASSERT_NE(result(), nullptr);
    EXPECT_EQ(audio().playCount("levelComplete.wav"), 0);
}

TEST_F(LevelSceneTest, LevelOneLossWarnsThenSilenceThenTheScreen) {
    start(1);
    // From a fall at 5 the loss is set for 5 + 2 = 7. The sound plays at 6, and the screen comes
    // on the first tick past 7, which is 8.
    untilSecond(5);
    loseLoad();
    EXPECT_EQ(level->fallenLoads, 1);
    EXPECT_TRUE(level->lossPending);
    EXPECT_EQ(level->lossSecond, 7);
    EXPECT_EQ(audio().playCount("woodenBoxFall.wav"), 1);
    untilSecond(7);
    EXPECT_EQ(result(), nullptr);
    untilSecond(8);
    ASSERT_NE(result(), nullptr);
    EXPECT_EQ(result()->titleLabel->getString(), "Game Over");
    EXPECT_EQ(result()->detailLabel->getString(), "Fallen Load: 1");
    EXPECT_EQ(level->result(), LevelScene::Result::Lost);
    EXPECT_EQ(playFrames("gameOver.wav"), std::vector<std::uint64_t>{tickFrame(6)});
    EXPECT_EQ(levelScene->getPhysicsWorld()->getSpeed(), 0.f);
    // Still the default: a loss unlocks nothing.
    EXPECT_TRUE(settings().getBoolForKey("isLockLevel2", true));
}

TEST_F(LevelSceneTest, AnotherFallWhileLossIsPendingPostponesTheScreen) {
    start(2);
    untilSecond(3);
    loseLoad();
    // Level 2 bears one lost load; the second makes the loss pending, set for second 5.
    loseLoad();
    ASSERT_TRUE(level->lossPending);
    untilSecond(5);
    // Moves the loss from 5 to 7, so the screen that was due at 6 comes at 8. The warning sound
    // plays again one second after this fall, hence the frames for 4 and 6.
    loseLoad();
    EXPECT_EQ(level->lossSecond, 7);
    untilSecond(7);
    EXPECT_EQ(result(), nullptr);
    untilSecond(8);
    ASSERT_NE(result(), nullptr);
    EXPECT_EQ(result()->detailLabel->getString(), "Fallen Load: 3");
    EXPECT_EQ(playFrames("gameOver.wav"), (std::vector<std::uint64_t>{tickFrame(4), tickFrame(6)}));
}

TEST_F(LevelSceneTest, PendingLossBeatsReachingTheTerminal) {
    start(1);
    untilSecond(2);
    loseLoad();
    // Far enough for a win, but the loss set for second 4 goes first and shows its screen at 5.
    course().distance = -50;
    untilSecond(5);
    ASSERT_NE(result(), nullptr);
    EXPECT_EQ(result()->titleLabel->getString(), "Game Over");
    EXPECT_EQ(audio().playCount("levelComplete.wav"), 0);
    EXPECT_EQ(allWithTag(levelScene, GameOver::kTag).size(), 1u);
}

TEST_F(LevelSceneTest, LevelTwoWonWithOneStoneLostReceivesThree) {
    start(2);
    untilSecond(2);
    loseLoad();
    EXPECT_FALSE(level->lossPending);
    course().distance = -10;
    untilSecond(3);
    ASSERT_NE(result(), nullptr);
    // Four loads at the start less one lost.
    EXPECT_EQ(result()->detailLabel->getString(), "Received Load: 3");
    EXPECT_FALSE(settings().getBoolForKey("isLockLevel3", true));
}

TEST_F(LevelSceneTest, TheLastLevelsWinWritesNoLockKey) {
    const int last = levelCount();
    start(last);
    std::vector<std::string> written;
    // Notes each key the store reports. It refers to the local list, so it is taken off again
    // before the test ends.
    settings().setObserver([&](UserDefault::Event, const std::string& key, const std::string&) {
        written.push_back(key);
    });
    course().distance = -10;
    untilSecond(1);
    settings().setObserver(nullptr);
    ASSERT_NE(result(), nullptr);
    // Only the level's own records.
    const std::vector<std::string> records = {BestRuns::bestTimeKey(levelData(last).records),
                                              BestRuns::mostLoadsKey(levelData(last).records),
                                              BestRuns::medalKey(levelData(last).records)};
    // Checks that nothing else was written; it does not ask for all three records to be there.
    for (const std::string& key : written)
        EXPECT_NE(std::find(records.begin(), records.end(), key), records.end()) << key;
}

// A truck built without its body reads a distance of INT_MIN: far past the terminal. A course
// that was not built whole decides nothing, however far it reads, and writes no progress.
TEST_F(LevelSceneTest, IncompleteCourseIsNeverWonOrLostAndUnlocksNothing) {
    start(1);
    course().complete = false;
    course().distance = std::numeric_limits<int>::min();
    std::vector<std::string> written;
    settings().setObserver([&](UserDefault::Event, const std::string& key, const std::string&) {
        written.push_back(key);
    });
    // On level 1 this would normally lose, and the distance would win, so both outcomes are
    // tempted in the five seconds that follow.
    loseLoad();
    stepFrames(60 * 5);
    settings().setObserver(nullptr);
    EXPECT_EQ(result(), nullptr);
    EXPECT_EQ(level->result(), LevelScene::Result::None);
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(course().calls["truckUpdate"], 0) << "an incomplete truck is not driven";
}

TEST_F(LevelSceneTest, LostLoadIsTaggedStopsRaisingContactsAndTurnsSlick) {
    start(3);
    Node* load = body(10, 1, 1);
    Node* stone = body(12, 1, 1);
    // As gripping as the loads' shape files make them.
    load->getPhysicsBody()->setFriction(1.2f);
    stone->getPhysicsBody()->setFriction(1.2f);
    // The load comes second here, so the rule has to find it by its tag.
    EXPECT_TRUE(touch(stone, load));
    EXPECT_EQ(load->getTag(), 11);
    EXPECT_EQ(load->getPhysicsBody()->getContactTestBitmask(), 0u);
    // A wheel pushing it along the road must not lock on it: tyre (up to 0.7) times load, times
    // load on road (1), stays well under 1.
    const float grip = load->getPhysicsBody()->getShapes().front()->getMaterial().friction;
    // Holds for a load friction below about 0.84.
    EXPECT_LT(0.7f * grip * grip, 0.5f);
    EXPECT_EQ(stone->getPhysicsBody()->getShapes().front()->getMaterial().friction, 1.2f) << "only the load changed";
    EXPECT_EQ(level->fallenLoads, 1);
    EXPECT_EQ(audio().playCount("pumpkinFall1.wav"), 1);
    // Two loads still on board count nothing.
    touch(body(10, 1, 1), body(10, 1, 1));
    EXPECT_EQ(level->fallenLoads, 1);
}

// Level 8 marks the load as lost but leaves its contact mask, unlike level 3 above.
TEST_F(LevelSceneTest, LevelEightLostOrangeKeepsItsContactMask) {
    start(8);
    Node* orange = body(10, 1, 1);
    touch(orange, body(11, 1, 1));
    EXPECT_EQ(orange->getTag(), 11);
    EXPECT_EQ(orange->getPhysicsBody()->getContactTestBitmask(), 1u);
}

TEST_F(LevelSceneTest, CounterTurnsAnIconPerLostLoad) {
    start(4);
    loseLoad();
    loseLoad();
    const auto& icons = level->getProgress()->iconRow->getChildren();
    // The cache gives one texture per file name, so comparing pointers tells which picture an icon
    // shows.
    Texture* lost = TextureCache::getInstance().addImage("pumpkinDestroyed.png");
    EXPECT_EQ(static_cast<Sprite*>(icons[0])->getTexture(), lost);
    EXPECT_EQ(static_cast<Sprite*>(icons[1])->getTexture(), lost);
    EXPECT_NE(static_cast<Sprite*>(icons[2])->getTexture(), lost);
}

TEST_F(LevelSceneTest, WheelOnAnArmedChargeExplodesItTwoTicksLater) {
    start(2);
    untilSecond(4);
    // Category 7 is an armed charge and category 2 a wheel. Once touched, the charge gets tag 7
    // and category 4, which marks it as spent.
    Node* charge = body(-1, 7, 11);
    Node* wheel = body(-1, 2, 10);
    touch(wheel, charge);
    EXPECT_EQ(charge->getTag(), 7);
    EXPECT_EQ(charge->getPhysicsBody()->getCategoryBitmask(), 4u);
    EXPECT_EQ(level->tntSecond, 6);
    // A second contact with the spent charge changes nothing.
    untilSecond(5);
    // If the charge were still armed, this contact at second 5 would move the explosion to 7.
    touch(charge, wheel);
    EXPECT_EQ(level->tntSecond, 6);
    EXPECT_EQ(course().calls["explodeTNT"], 0);
    untilSecond(6);
    EXPECT_EQ(course().calls["explodeTNT"], 1);
    untilSecond(8);
    EXPECT_EQ(course().calls["explodeTNT"], 1);
}

TEST_F(LevelSceneTest, ChargeRuleCallsTheLevelsOwnExplosion) {
    struct Case {
        int level;
        int tnt, explode;
    };
    // Level 8 has its own explosion and level 6 none, where the charge even stays armed at
    // category 7. Level 1 uses the common one.
    for (const Case c : {Case{8, 0, 1}, Case{6, 0, 0}, Case{1, 1, 0}}) {
        start(c.level);
        Node* charge = body(-1, 7, 11);
        touch(charge, body(-1, 2, 10));
        // Touched at second 0, the charge is due at 2, so by 3 it has gone off if it ever will.
        untilSecond(3);
        EXPECT_EQ(course().calls["explodeTNT"], c.tnt) << c.level;
        EXPECT_EQ(course().calls["explode"], c.explode) << c.level;
        EXPECT_EQ(charge->getPhysicsBody()->getCategoryBitmask(), c.level == 6 ? 7u : 4u);
    }
}

TEST_F(LevelSceneTest, MineSwitchSetsOffOneBulbPerTickForNineteenTicks) {
    start(3);
    untilSecond(2);
    // Tag 4 with category 3 is an unused switch. On level 3 it waits 12 seconds: touched at 2, it
    // is set for 14.
    Node* mine = body(4, 3, 11);
    touch(body(-1, 2, 10), mine);
    EXPECT_EQ(level->bulbSecond, 14);
    EXPECT_EQ(mine->getPhysicsBody()->getCategoryBitmask(), 8u);
    untilSecond(14);
    EXPECT_EQ(course().calls["explodeBulb"], 0);
    // The first bulb goes on the tick after the set second. Ticks 15 to 33 make nineteen, and 40
    // shows that no more follow.
    untilSecond(15);
    EXPECT_EQ(course().calls["explodeBulb"], 1);
    untilSecond(33);
    EXPECT_EQ(course().calls["explodeBulb"], 19);
    untilSecond(40);
    EXPECT_EQ(course().calls["explodeBulb"], 19);
}

TEST_F(LevelSceneTest, SwitchDelayAndSpentCategoryPerLevel) {
    struct Case {
        int level, delay;
        unsigned spent;
    };
    for (const Case c : {Case{4, 12, 8}, Case{6, 10, 8}, Case{7, 7, 8}, Case{9, 10, 4}, Case{10, 7, 4}}) {
        start(c.level);
        Node* mine = body(4, 3, 11);
        touch(mine, body(-1, 2, 10));
        // The contact comes before the first tick, so the scheduled second equals the delay
        // itself.
        EXPECT_EQ(level->bulbSecond, c.delay) << c.level;
        EXPECT_EQ(mine->getPhysicsBody()->getCategoryBitmask(), c.spent) << c.level;
    }
    // Levels without a switch ignore one.
    start(2);
    Node* mine = body(4, 3, 11);
    touch(mine, body(-1, 2, 10));
    // Neither scheduled nor spent: the second stays at its idle value and the category at 3.
    EXPECT_EQ(level->bulbSecond, 10000);
    EXPECT_EQ(mine->getPhysicsBody()->getCategoryBitmask(), 3u);
}

namespace {
// The sink is a plain function and cannot capture a local, so the target list is reached through
// this pointer. While it is null, lines are dropped.
std::vector<std::string>* g_lines = nullptr;
void captureLine(log::Level, const std::string& line) {
    if (g_lines) g_lines->push_back(line);
}
}  // namespace

TEST_F(LevelSceneTest, DevelopmentLogLinesPerLevel) {
    struct Case {
        int level;
        std::vector<std::string> lines;
    };
    // One ground contact, one wheel on an armed charge, one wheel on a mine switch.
    for (const Case& c :
         {Case{1, {"contactdone with success", "contactdone with success", "mine Switch1", "contactdone with success"}},
          Case{3, {"mine Switch1"}}, Case{6, {}}, Case{7, {"mine Switch1", "mine Switch", "mine Switch11111"}}}) {
        start(c.level);
        std::vector<std::string> lines;
        g_lines = &lines;
        // Set only after start, so that lines logged while the level is built do not count, and
        // removed before `lines` goes out of scope.
        log::setSink(&captureLine);
        touch(body(11, 1, 1), body(12, 1, 1));
        touch(body(-1, 2, 10), body(-1, 7, 11));
        touch(body(-1, 2, 10), body(4, 3, 11));
        log::setSink(nullptr);
        g_lines = nullptr;
        // Compares order as well as text. Level 6 logs nothing for any of the three contacts.
        EXPECT_EQ(lines, c.lines) << c.level;
    }
}
