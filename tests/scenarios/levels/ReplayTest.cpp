// SPDX-License-Identifier: MIT
// Every input script in tests/replays drives its level to the result its name promises:
// "levelN.txt" (or "levelN-anything.txt") must win level N, "levelN-lost....txt" must lose it.
#include "support/GameFixture.h"

#include "engine/core/Director.h"
#include "game/records/BestRuns.h"
#include "game/input/Controls.h"
#include "game/records/InputScript.h"
#include "game/level/LevelScene.h"
#include "game/level/Levels.h"

#include <filesystem>
#include <regex>

namespace {

// One script and what its file name promises. replays() fills this in from the directory, and the
// test reads only these three fields.
struct Replay {
    std::string file;
    int level = 0;
    bool expectWin = true;
};

// Lets the test library print a parameter as its path. It is found by argument lookup, so it has
// to stay in the same namespace as Replay.
void PrintTo(const Replay& replay, std::ostream* os) { *os << replay.file; }

// A missing directory leaves an error in ec and gives an empty loop, so the list is empty instead
// of an exception.
std::vector<Replay> replays() {
    std::vector<Replay> found;
    std::error_code ec;
    const std::regex name(R"(level([0-9]+)(-.*)?\.txt)");
    for (const auto& entry : std::filesystem::directory_iterator(HAULIX_REPLAY_DIR, ec)) {
        std::smatch m;
        const std::string file = entry.path().filename().string();
        if (!std::regex_match(file, m, name)) continue;
        // "level4-lost-slow.txt" gives level 4 and the suffix "-lost-slow", which starts with
        // "-lost", so a loss is expected. "level4.txt" has an empty suffix and expects a win.
        found.push_back({entry.path().string(), std::stoi(m[1]), m[2].str().rfind("-lost", 0) != 0});
    }
    // Directory order is unspecified, so sorting keeps the order of the tests the same between
    // runs and machines.
    std::sort(found.begin(), found.end(), [](const Replay& a, const Replay& b) { return a.file < b.file; });
    return found;
}

}  // namespace

class ReplayTest : public GameFixture, public ::testing::WithParamInterface<Replay> {};
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ReplayTest);

TEST_P(ReplayTest, ScriptReachesItsResult) {
    const Replay& replay = GetParam();
    std::string error;
    const auto script = InputScript::load(replay.file, error);
    ASSERT_TRUE(script) << error;
    // The number comes from a file name and may be anything, so its range is checked before a
    // level is built from it.
    ASSERT_GE(replay.level, 1);
    ASSERT_LE(replay.level, levelCount());

    engine::Director::getInstance().runWithScene(createLevelScene(replay.level));
    LevelScene* level = LevelScene::fromScene(engine::Director::getInstance().getRunningScene());
    ASSERT_NE(level, nullptr);
    // The same frame numbering as the program: frames run since the level started.
    const bool finished = driveToResult(level, *script, 60 * 60 * 10);
    ASSERT_TRUE(finished) << "no result within ten minutes";
    EXPECT_EQ(level->result(), replay.expectWin ? LevelScene::Result::Won : LevelScene::Result::Lost)
        << "fallen " << level->fallenLoads << ", distance " << level->getCourse()->remainingDistance();
    // The result is tested again because the expectation above records a failure without ending
    // the test.
    if (replay.expectWin && level->result() == LevelScene::Result::Won) {
        // Gold asks a little more than the recorded script; any of them earns a medal.
        ASSERT_TRUE(level->bestOutcome());
        EXPECT_GT(level->elapsedSeconds, levelData(replay.level).medals.gold);
        EXPECT_NE(level->bestOutcome()->medal, Medal::None) << level->elapsedSeconds << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(Replays, ReplayTest, ::testing::ValuesIn(replays()),
                         [](const ::testing::TestParamInfo<Replay>& info) {
                             // Test names take no dots or dashes: "level2-lost.txt" becomes
                             // "level2_lost". They must stay unique, so two scripts may not differ
                             // only in such characters.
                             std::string name = std::filesystem::path(info.param.file).stem().string();
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });
