#include "engine/storage/UserDefault.h"
#include "game/level/BestRuns.h"
#include "game/level/LevelData.h"
#include "game/shell/StoredSettings.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;
using engine::UserDefault;

namespace {

class BestRunsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("haulix_best_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

}  // namespace

TEST(BestRunsMedals, TimesAndLoadsDecideTheMedal) {
    // Level 3: 8 loads; gold 40 s, silver 59 s, bronze 90 s.
    struct Case {
        int seconds, loads;
        Medal medal;
    } cases[] = {
        {40, 8, Medal::Gold},   {41, 8, Medal::Silver}, {30, 7, Medal::Silver}, {59, 8, Medal::Silver},
        {60, 8, Medal::Bronze}, {90, 1, Medal::Bronze}, {91, 8, Medal::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BestRuns::medalFor(3, c.seconds, c.loads), c.medal) << c.seconds << " s, " << c.loads << " loads";
}

TEST(BestRunsMedals, EveryLevelsTimesGrowFromGoldToBronze) {
    for (int level = 1; level <= 10; ++level) {
        const auto t = BestRuns::medalTimes(level);
        EXPECT_LT(0, t.gold) << level;
        EXPECT_LT(t.gold, t.silver) << level;
        EXPECT_LT(t.silver, t.bronze) << level;
    }
}

TEST_F(BestRunsTest, OnlyABetterWinIsStoredAndTheRecordSurvivesARestart) {
    {
        UserDefault store(dir_.string());
        EXPECT_FALSE(BestRuns::stored(store, 3).won);

        auto first = BestRuns::recordWin(store, 3, 70, 6);
        EXPECT_TRUE(first.newBestTime);
        EXPECT_TRUE(first.newMostLoads);
        EXPECT_EQ(first.medal, Medal::Bronze);

        // Slower and fewer loads: nothing changes.
        auto worse = BestRuns::recordWin(store, 3, 80, 5);
        EXPECT_FALSE(worse.newBestTime);
        EXPECT_FALSE(worse.newMostLoads);
        EXPECT_FALSE(worse.newMedal);
        EXPECT_EQ(worse.before.seconds, 70);

        // Slower but more loads: only the loads.
        auto moreLoads = BestRuns::recordWin(store, 3, 75, 8);
        EXPECT_FALSE(moreLoads.newBestTime);
        EXPECT_TRUE(moreLoads.newMostLoads);

        // Faster with a load lost: a new time and silver, the loads stay.
        auto faster = BestRuns::recordWin(store, 3, 45, 7);
        EXPECT_TRUE(faster.newBestTime);
        EXPECT_FALSE(faster.newMostLoads);
        EXPECT_TRUE(faster.newMedal);
        EXPECT_EQ(faster.medal, Medal::Silver);

        // A slower bronze never takes the silver away.
        EXPECT_FALSE(BestRuns::recordWin(store, 3, 85, 8).newMedal);
    }
    UserDefault again(dir_.string());
    const BestRuns::Record r = BestRuns::stored(again, 3);
    EXPECT_TRUE(r.won);
    EXPECT_EQ(r.seconds, 45);
    EXPECT_EQ(r.loads, 8);
    EXPECT_EQ(r.medal, Medal::Silver);
    EXPECT_FALSE(BestRuns::stored(again, 4).won) << "another level's records stay empty";
}

TEST_F(BestRunsTest, RecordsLeaveTheGamesOwnKeysAlone) {
    UserDefault store(dir_.string());
    StoredSettings::checkIsItFirstTime(store);
    std::map<std::string, std::string> written;
    store.setObserver([&](UserDefault::Event, const std::string& key, const std::string& value) {
        written[key] = value;
    });
    BestRuns::recordWin(store, 1, 20, 1);
    BestRuns::recordWin(store, 1, 19, 1);
    for (const auto& v : StoredSettings::firstRunValues())
        EXPECT_EQ(written.count(v.key), 0u) << v.key;
    const std::map<std::string, std::string> expected = {
        {"bestTime1", "19"}, {"mostLoads1", "1"}, {"bestMedal1", "3"}};
    EXPECT_EQ(written, expected);
}

TEST_F(BestRunsTest, AnEditedMedalValueReadsAsNone) {
    UserDefault store(dir_.string());
    store.setIntegerForKey(BestRuns::medalKey(2), 7);
    EXPECT_EQ(BestRuns::stored(store, 2).medal, Medal::None);
    EXPECT_TRUE(BestRuns::recordWin(store, 2, 70, 4).newMedal);
}
