// SPDX-License-Identifier: MIT
// An eleventh stock level, listed as a level11.json in the asset folder would be: from pieces, a
// truck and a cargo that exist. Everything that walks the levels must take it in like the shipped
// ones: scene tag, Replay, Next, the unlock chain, the home strip and the start-up check. And a
// truck the game does not ship, made as "Adding a truck" says.
#include "support/GameFixture.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ScrollView.h"
#include "game/cargo/CargoKind.h"
#include "game/courses/Course.h"
#include "game/records/BestRuns.h"
#include "game/screens/GameOver.h"
#include "game/records/InputScript.h"
#include "game/level/LevelScene.h"
#include "game/level/Levels.h"
#include "game/menus/Home.h"
#include "game/shell/AssetCheck.h"
#include "game/shell/StoredSettings.h"

#include <algorithm>
#include <cstdlib>
#include <string>

using namespace engine;

namespace {

// Level 1's pieces, truck and load under level 4's sky and snow, with its own medal times.
LevelEntry snowyFirstCourse() {
    LevelEntry entry = levelEntry(1);
    entry.level.button = "level4Button.png";
    entry.level.backdrop = "snowBackground.png";
    entry.level.hills = "snowRunningHills.png";
    entry.level.snow = true;
    entry.level.logContacts = false;
    entry.level.medals = {.gold = 29, .silver = 41, .bronze = 63};
    return entry;
}

// The table as shipped, then the extra level once for the whole program.
struct Table {
    int shipped = 0;
    int extra = 0;
};
const Table& table() {
    static const Table t = [] {
        Table made;
        made.shipped = levelCount();
        registerLevel(snowyFirstCourse());
        made.extra = levelCount();
        return made;
    }();
    return t;
}

InputScript script(int level) {
    std::string error;
    auto loaded = InputScript::load(std::string(HAULIX_REPLAY_DIR) + "/level" + std::to_string(level) + ".txt", error);
    EXPECT_TRUE(loaded) << error;
    return loaded ? *loaded : InputScript{};
}

GameOver* resultScreen() {
    Scene* running = Director::getInstance().getRunningScene();
    for (Node* child : running ? running->getChildren() : std::vector<Node*>{})
        if (auto* screen = dynamic_cast<GameOver*>(child)) return screen;
    return nullptr;
}

class ExtraLevelTest : public GameFixture {
protected:
    static LevelScene* start(int number) {
        Director::getInstance().runWithScene(createLevelScene(number));
        return LevelScene::fromScene(running());
    }
    static Scene* running() { return Director::getInstance().getRunningScene(); }
    // The level a pushed scene is, once the push has taken effect.
    static int levelAfterPush() {
        stepFrames(1);
        LevelScene* level = LevelScene::fromScene(running());
        return level ? level->levelData().level : 0;
    }
};

TEST_F(ExtraLevelTest, TakesTheNextNumberTagAndLockKey) {
    const Table& t = table();
    ASSERT_EQ(t.extra, t.shipped + 1);
    EXPECT_EQ(levelData(t.extra).level, t.extra);
    EXPECT_EQ(levelEntry(t.extra).course.level, t.extra);
    EXPECT_EQ(levelData(t.extra).backdrop, "snowBackground.png");
    EXPECT_EQ(levelFromSceneTag(t.extra + 7), t.extra);
    EXPECT_EQ(levelFromSceneTag(t.extra + 8), 0);
    EXPECT_EQ(nextLevel(t.shipped), t.extra);
    EXPECT_EQ(nextLevel(t.extra), 0);
    // First run seeds it locked, as every level after the first.
    const auto values = StoredSettings::firstRunValues();
    const auto seeded = std::find_if(values.begin(), values.end(),
                                     [&](const auto& v) { return v.key == StoredSettings::lockLevelKey(t.extra); });
    ASSERT_NE(seeded, values.end());
    EXPECT_EQ(seeded->value, 1);
}

TEST_F(ExtraLevelTest, StartsUnderItsOwnTagAndItsFilesPassTheStartUpCheck) {
    const Table& t = table();
    LevelScene* level = start(t.extra);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(running()->getTag(), t.extra + 7);
    EXPECT_TRUE(level->isBuilt());
    EXPECT_EQ(findAssetProblem(levelAssets(t.extra)), "");
    // The level before it decodes its pictures while its own result shows.
    EXPECT_TRUE(levelAssets(t.shipped).hasFile("snowBackground.png"));
}

// Level 1's winning script wins it too: the same course, truck and load. Scripts count frames
// from the program's start, so each test plays one run.
TEST_F(ExtraLevelTest, WinsByItsScriptAndReplayStaysOnIt) {
    const Table& t = table();
    LevelScene* level = start(t.extra);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(driveToResult(level, script(1), 60 * 60 * 3));
    ASSERT_EQ(level->result(), LevelScene::Result::Won) << "fallen " << level->fallenLoads;
    EXPECT_TRUE(settings().hasKey(BestRuns::bestTimeKey(levelData(t.extra).records)));
    EXPECT_FALSE(settings().hasKey(StoredSettings::lockLevelKey(t.extra + 1))) << "the last level unlocks nothing";
    ASSERT_NE(resultScreen(), nullptr);
    resultScreen()->replay(nullptr);
    EXPECT_EQ(levelAfterPush(), t.extra);
}

TEST_F(ExtraLevelTest, NextAfterItStaysOnIt) {
    const Table& t = table();
    LevelScene* level = start(t.extra);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(driveToResult(level, script(1), 60 * 60 * 3));
    ASSERT_NE(resultScreen(), nullptr);
    resultScreen()->nextLevel(nullptr);
    EXPECT_EQ(levelAfterPush(), t.extra);
}

TEST_F(ExtraLevelTest, WinningTheLevelBeforeItUnlocksItOnTheHomeStrip) {
    const Table& t = table();
    StoredSettings::checkIsItFirstTime(settings());
    ASSERT_TRUE(settings().getBoolForKey(StoredSettings::lockLevelKey(t.extra), false));

    LevelScene* level = start(t.shipped);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(driveToResult(level, script(t.shipped), 60 * 60 * 3));
    ASSERT_EQ(level->result(), LevelScene::Result::Won);
    EXPECT_FALSE(settings().getBoolForKey(StoredSettings::lockLevelKey(t.extra), true));
    ASSERT_NE(resultScreen(), nullptr);
    resultScreen()->nextLevel(nullptr);
    EXPECT_EQ(levelAfterPush(), t.extra) << "Next";

    Director::getInstance().runWithScene(Home::createScene());
    stepFrames(2);
    auto* home = dynamic_cast<Home*>(running()->getChildren().front());
    ASSERT_NE(home, nullptr);
    const auto& buttons = home->levelMenu->getChildren();
    ASSERT_EQ(buttons.size(), static_cast<std::size_t>(t.extra));
    // The strip grows with the table: its last button ends inside it as its first starts.
    auto* strip = dynamic_cast<ScrollView*>(home->levelStrip);
    ASSERT_NE(strip, nullptr);
    Node* inner = strip->getInnerContainer();
    auto edges = [&](Node* button) {
        const Rect box = button->getBoundingBox();
        const Vec2 left = inner->getWorldToNodeTransform().apply(
            home->levelMenu->convertToWorldSpace(Vec2(box.origin.x, box.origin.y)));
        const Vec2 right = inner->getWorldToNodeTransform().apply(
            home->levelMenu->convertToWorldSpace(Vec2(box.origin.x + box.size.width, box.origin.y)));
        return std::pair{left.x, right.x};
    };
    const float width = strip->getInnerContainerSize().width;
    const auto [firstLeft, firstRight] = edges(buttons.front());
    const auto [lastLeft, lastRight] = edges(buttons.back());
    EXPECT_GT(firstLeft, 0.f);
    EXPECT_LT(lastRight, width);
    EXPECT_NEAR(firstLeft, width - lastRight, 1.f) << "the row sits in the strip's middle";
    strip->scrollToShow(buttons.back());
    stepFrames(30);
    if (const char* dir = std::getenv("HAULIX_SCREENSHOT_DIR")) screenshot(std::string(dir) + "/home-extra-level.png");
    ASSERT_EQ(home->levelLocked.size(), static_cast<std::size_t>(t.extra));
    EXPECT_FALSE(home->levelLocked[t.extra - 1]);
    home->openLevel(t.extra);
    EXPECT_EQ(levelAfterPush(), t.extra);
}

// "Adding a truck": a `TruckSpec` is all a truck is.
TruckSpec softKamas() {
    TruckSpec spec = truck_specs::kamas();
    for (WheelSpec& wheel : spec.wheels) wheel.stiffness *= 0.5f;
    return spec;
}

TEST_F(ExtraLevelTest, ANewTruckCarriesALevelsLoadOverItsCourse) {
    const course::CourseData& ground = levelEntry(2).course;
    const TruckSpec truck = softKamas();
    const CargoKind& stones = *findCargoKind("stone");
    AssetList files;
    Course::listFiles(ground, truck, stones, files);
    EXPECT_EQ(findAssetProblem(files), "");

    Node* parent = startPhysicsScene();
    OwnedCourse built = Course::create(ground, truck, stones);
    ASSERT_NE(built, nullptr);
    parent->addChild(built->layer());
    built->addTruck(world());
    ASSERT_NE(built->truckAssembly(), nullptr);
    EXPECT_FLOAT_EQ(built->truckAssembly()->spec().wheels.front().stiffness,
                    0.5f * truck_specs::kamas().wheels.front().stiffness);
    TruckAssembly* driven = built->truckAssembly();
    const float start = driven->truckPosition().x;
    // As a level does it: the load a second after the truck, the pedal a second later.
    for (int frame = 0; frame < 6 * 60; ++frame) {
        if (frame == 60) built->addLoad();
        built->truckUpdate();
        built->update();
        built->accelerate(frame >= 120);
        stepFrames(1);
    }
    EXPECT_GT(driven->truckPosition().x, start + 200.f) << "the truck drove";
    EXPECT_TRUE(built->isComplete());
}

}  // namespace
