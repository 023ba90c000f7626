// SPDX-License-Identifier: MIT
// A level whose shape file holds values the physics cannot use is built incomplete, and level 1's
// winning script then decides nothing: the start-up check refuses such a file, and the shape
// cache must not build a half-working level from it behind the check's back.
#include "support/GameFixture.h"

#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/level/LevelScene.h"
#include "game/level/Levels.h"
#include "game/records/BestRuns.h"
#include "game/records/InputScript.h"
#include "game/shapes/PhysicsShapeCache.h"
#include "game/shell/StoredSettings.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The frames level 1's script takes to win it (its line in tests/replays/reports.txt).
constexpr int kLevel1WinFrames = 1720;

class DamagedShapesTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        PhysicsShapeCache::getInstance()->removeAllShapes();
    }
    void TearDown() override {
        PhysicsShapeCache::getInstance()->removeAllShapes();
        engine::FileUtils::getInstance().setSearchPaths({assetDir()});
        GameFixture::TearDown();
    }
};

TEST_F(DamagedShapesTest, LevelBuiltFromUnusableValuesIsIncompleteAndNeverDecided) {
    struct Case {
        const char* what;
        const char* file;
        const char* pattern;
        const char* replacement;
    };
    // The first outline of level 1's second piece, the one the truck drives over to the terminal.
    const char* const secondPiece =
        R"((<key>level1-2</key>[\s\S]*?<key>polygons</key>\s*<array>\s*<array>)[\s\S]*?(</array>))";
    const Case cases[] = {
        {"negative wheel radius", "truckWheelShape.plist", R"((<key>radius</key>\s*<real>)[^<]*)", "$1-72"},
        {"wheel radius not a number", "truckWheelShape.plist", R"((<key>radius</key>\s*<real>)[^<]*)", "$1nan"},
        {"three points in a line", "level1Physics.plist", secondPiece,
         "$1<string>{0,0}</string><string>{50,20}</string><string>{100,40}</string>$2"},
        {"point not a number", "level1Physics.plist", secondPiece,
         "$1<string>{nan,0}</string><string>{50,0}</string><string>{50,40}</string>$2"},
    };
    std::string error;
    const auto script = InputScript::load(std::string(HAULIX_REPLAY_DIR) + "/level1.txt", error);
    ASSERT_TRUE(script) << error;
    const fs::path damagedDir = dataDir / "damaged";
    fs::create_directories(damagedDir);
    auto& files = engine::FileUtils::getInstance();

    // What a decided run writes: the level's records and the next level's lock.
    const std::vector<std::string> progress = {BestRuns::bestTimeKey(levelData(1).records),
                                               BestRuns::mostLoadsKey(levelData(1).records),
                                               BestRuns::medalKey(levelData(1).records),
                                               StoredSettings::lockLevelKey(2)};
    std::vector<std::string> written;
    engine::UserDefault::getInstance().setObserver([&](engine::UserDefault::Event, const std::string& key,
                                                       const std::string&) { written.push_back(key); });
    // The level as it plays: the first case is the shipped files, which the script wins.
    const auto play = [&]() -> LevelScene* {
        written.clear();
        PhysicsShapeCache::getInstance()->removeAllShapes();
        engine::Director::getInstance().runWithScene(createLevelScene(1));
        LevelScene* level = LevelScene::fromScene(engine::Director::getInstance().getRunningScene());
        if (level) driveToResult(level, *script, 2 * kLevel1WinFrames);
        return level;
    };
    const LevelScene* shipped = play();
    ASSERT_NE(shipped, nullptr);
    ASSERT_EQ(shipped->result(), LevelScene::Result::Won);
    ASSERT_NE(std::find(written.begin(), written.end(), progress.front()), written.end());
    engine::Director::getInstance().reset();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ifstream in(fs::path(assetDir()) / c.file, std::ios::binary);
        const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string damaged = std::regex_replace(whole, std::regex(c.pattern), c.replacement);
        ASSERT_NE(damaged, whole);
        std::ofstream(damagedDir / c.file, std::ios::binary | std::ios::trunc) << damaged;
        // The damaged copy hides the shipped one; every other file is the shipped one.
        files.setSearchPaths({damagedDir.string(), assetDir()});
        ASSERT_EQ(fs::path(files.fullPathForFilename(c.file)), damagedDir / c.file);

        const LevelScene* level = play();
        ASSERT_NE(level, nullptr);
        EXPECT_FALSE(level->isBuilt());
        EXPECT_EQ(level->result(), LevelScene::Result::None);
        EXPECT_FALSE(level->bestOutcome());
        for (const std::string& key : progress)
            EXPECT_EQ(std::find(written.begin(), written.end(), key), written.end()) << key;
        engine::Director::getInstance().reset();
        fs::remove(damagedDir / c.file);
    }
    engine::UserDefault::getInstance().setObserver(nullptr);
}

}  // namespace
