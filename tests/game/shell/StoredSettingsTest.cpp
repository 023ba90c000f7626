// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/UserDefault.h"
#include "game/level/Levels.h"
#include "game/records/BestRuns.h"
#include "game/shell/StoredSettings.h"

namespace fs = std::filesystem;
using engine::UserDefault;

namespace {

class StoredSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("haulix_settings_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Every write and flush of `store`, as "key=value" and "flush".
    void watch(UserDefault& store) {
        store.setObserver([this](UserDefault::Event e, const std::string& key, const std::string& value) {
            writes_.push_back(e == UserDefault::Event::Flush ? "flush" : key + "=" + value);
        });
    }

    fs::path dir_;
    std::vector<std::string> writes_;
};

// The lock keys' first-run writes: level 1 open, every later one locked, less those the store
// already holds.
std::vector<std::string> lockWrites(std::initializer_list<int> held = {}) {
    std::vector<std::string> writes;
    for (int level = 1; level <= levelCount(); ++level)
        if (std::find(held.begin(), held.end(), level) == held.end())
            writes.push_back("isLockLevel" + std::to_string(level) + (level == 1 ? "=false" : "=true"));
    return writes;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST_F(StoredSettingsTest, FirstRunSeedsEveryKeyInOrderThenFlushes) {
    UserDefault store(dir_.string());
    watch(store);
    EXPECT_TRUE(StoredSettings::checkIsItFirstTime(store));
    const std::vector<std::string> expected =
        lockWrites() + std::vector<std::string>{"isHelpShown=false",  "sessionTime=0", "isSoundEnable=true",
                                                "isload=false",       "isRated=false", "userDontWantToRate=false",
                                                "isItFirstTime=true", "flush"};
    EXPECT_EQ(writes_, expected);
    EXPECT_EQ(StoredSettings::firstRunValues().size(), expected.size() - 1) << "every write but the flush";

    // The seeded values survive a restart.
    UserDefault again(dir_.string());
    EXPECT_TRUE(again.getBoolForKey("isItFirstTime", false));
    EXPECT_FALSE(again.getBoolForKey("isLockLevel1", true));
    EXPECT_TRUE(again.getBoolForKey("isLockLevel10", false));
    EXPECT_TRUE(again.getBoolForKey("isSoundEnable", false));
    EXPECT_EQ(again.getIntegerForKey("sessionTime", 99), 0);
}

TEST_F(StoredSettingsTest, SeededStoreIsNeverReset) {
    UserDefault store(dir_.string());
    StoredSettings::checkIsItFirstTime(store);
    store.setBoolForKey("isLockLevel5", false);
    store.setBoolForKey("isSoundEnable", false);
    store.setIntegerForKey("sessionTime", 6);
    writes_.clear();
    watch(store);
    EXPECT_FALSE(StoredSettings::checkIsItFirstTime(store));
    EXPECT_TRUE(writes_.empty()) << writes_.front();
    EXPECT_FALSE(store.getBoolForKey("isLockLevel5", true));
    EXPECT_FALSE(store.getBoolForKey("isSoundEnable", true));
    EXPECT_EQ(store.getIntegerForKey("sessionTime", 0), 6);
}

TEST_F(StoredSettingsTest, InterruptedSeedingSeedsAgain) {
    // A run that died before "isItFirstTime" was written left some keys behind.
    UserDefault store(dir_.string());
    store.setBoolForKey("isLockLevel1", false);
    store.setBoolForKey("isLockLevel2", true);
    watch(store);
    EXPECT_TRUE(StoredSettings::checkIsItFirstTime(store));
    // The keys already there are left; the rest follow in order, "isItFirstTime" last: the lock
    // keys from level 3 on, the seven other keys, the flush.
    ASSERT_EQ(writes_.size(), lockWrites({1, 2}).size() + 8);
    EXPECT_EQ(writes_.front(), "isLockLevel3=true");
    EXPECT_EQ(writes_[writes_.size() - 2], "isItFirstTime=true");
}

// Progress made before the first seeding (a level won from the command line, or entries kept from
// a damaged file) is never taken back; "isItFirstTime" is written even when held as false.
TEST_F(StoredSettingsTest, SeedingKeepsEveryKeyTheStoreHolds) {
    UserDefault store(dir_.string());
    store.setIntegerForKey("sessionTime", 3);
    store.setBoolForKey("isLockLevel2", false);
    store.setBoolForKey("isLockLevel7", false);
    store.setBoolForKey("isSoundEnable", false);
    store.setBoolForKey("isItFirstTime", false);
    watch(store);
    EXPECT_TRUE(StoredSettings::checkIsItFirstTime(store));
    const std::vector<std::string> expected =
        lockWrites({2, 7}) + std::vector<std::string>{"isHelpShown=false",        "isload=false",       "isRated=false",
                                                      "userDontWantToRate=false", "isItFirstTime=true", "flush"};
    EXPECT_EQ(writes_, expected);
    EXPECT_FALSE(store.getBoolForKey("isLockLevel2", true));
    EXPECT_FALSE(store.getBoolForKey("isLockLevel7", true));
    EXPECT_FALSE(store.getBoolForKey("isSoundEnable", true));
    EXPECT_EQ(store.getIntegerForKey("sessionTime", 0), 3);
}

TEST(StoredSettingsKeys, LockKeysAndReaderDefaults) {
    const struct {
        int level;
        const char* key;
        bool lockedByDefault;
    } rows[] = {{1, "isLockLevel1", false},
                {2, "isLockLevel2", true},
                {9, "isLockLevel9", true},
                {10, "isLockLevel10", true}};
    for (const auto& row : rows) {
        EXPECT_EQ(StoredSettings::lockLevelKey(row.level), row.key);
        EXPECT_EQ(StoredSettings::lockLevelDefault(row.level), row.lockedByDefault) << row.key;
    }
    // Every first-run value matches the default its readers pass, except "isItFirstTime"
    // (which records the seeding) — so an unseeded store reads like a seeded one.
    for (const auto& v : StoredSettings::firstRunValues()) {
        if (v.key == StoredSettings::kIsItFirstTime) {
            EXPECT_NE(v.value != 0, StoredSettings::kIsItFirstTimeDefault);
        } else if (v.key.rfind("isLockLevel", 0) == 0) {
            int level = std::stoi(v.key.substr(11));
            EXPECT_EQ(v.value != 0, StoredSettings::lockLevelDefault(level)) << v.key;
        }
    }
}

TEST(StoredSettingsMerge, EveryKeyFamilyMergesByItsRule) {
    using Merge = UserDefault::Merge;
    const std::string course = "course-00ff00ff00ff00ff";
    const std::pair<std::string, Merge> rows[] = {
        {StoredSettings::lockLevelKey(1), Merge::FalseWins},
        {StoredSettings::lockLevelKey(10), Merge::FalseWins},
        {BestRuns::bestTimeKey("3"), Merge::SmallerWins},
        {BestRuns::bestTimeKey(course), Merge::SmallerWins},
        {BestRuns::mostLoadsKey("3"), Merge::LargerWins},
        {BestRuns::mostLoadsKey(course), Merge::LargerWins},
        {BestRuns::medalKey("3"), Merge::LargerWins},
        {BestRuns::medalKey(course), Merge::LargerWins},
        {StoredSettings::kSessionTime, Merge::LargerWins},
        {StoredSettings::kIsSoundEnable, Merge::Mine},
        {StoredSettings::kIsHelpShown, Merge::Mine},
        {StoredSettings::kIsRated, Merge::Mine},
        {StoredSettings::kUserDontWantToRate, Merge::Mine},
        {StoredSettings::kIsItFirstTime, Merge::Mine},
        {BestRuns::kGhostShown, Merge::Mine},
        // Names that only look like a family's.
        {"isLockLevel", Merge::Mine},
        {"isLockLevelX", Merge::Mine},
        {"bestTime", Merge::Mine},
        {"bestTimes3", Merge::Mine},
        {"bestTime.", Merge::Mine},
        {"bestTime.3", Merge::Mine},
        {"mostLoads-3", Merge::Mine},
    };
    for (const auto& [key, merge] : rows) EXPECT_EQ(StoredSettings::mergeRule(key), merge) << key;
}

// A window copy of the game starts level 6; meanwhile a headless copy on the same data folder
// wins level 9 (and level 6, faster) and ends; then the window copy wins level 6, its first write
// since, from what it read before. That write keeps all the other copy did: level 10 open, level
// 9's records, the faster time; and adds what this win improved.
TEST_F(StoredSettingsTest, AWinInAnotherCopyOfTheGameOutlivesThisCopysWrites) {
    StoredSettings::installMergeRule();
    struct Uninstall {
        ~Uninstall() { UserDefault::setMergeRule(nullptr); }
    } uninstall;
    const int loads6 = levelData(6).loadCount;
    const int loads9 = levelData(9).loadCount;
    {
        UserDefault seed(dir_.string());
        StoredSettings::checkIsItFirstTime(seed);
        for (int level = 2; level <= 9; ++level) seed.setBoolForKey(StoredSettings::lockLevelKey(level), false);
        seed.setIntegerForKey(StoredSettings::kSessionTime, 5);
        BestRuns::recordWin(seed, levelData(6), 80, loads6 - 1);
    }
    UserDefault window(dir_.string());
    window.setIntegerForKey(StoredSettings::kSessionTime, window.getIntegerForKey(StoredSettings::kSessionTime) + 1);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        UserDefault headless(dir_.string());
        for (int level : {6, 9}) {
            headless.setIntegerForKey(StoredSettings::kSessionTime,
                                      headless.getIntegerForKey(StoredSettings::kSessionTime) + 1);
            BestRuns::recordWin(headless, levelData(level), level == 6 ? 60 : 70, level == 6 ? loads6 - 1 : loads9);
        }
        headless.setBoolForKey(StoredSettings::lockLevelKey(10), false);
        headless.setBoolForKey(StoredSettings::kIsSoundEnable, false);
        ::_exit(headless.isPersistent() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // Slower than the other copy's win, but with every load.
    const BestRuns::Outcome won = BestRuns::recordWin(window, levelData(6), 75, loads6);
    EXPECT_TRUE(won.newBestTime) << "by what this copy had read";
    window.setBoolForKey(StoredSettings::kIsHelpShown, true);

    UserDefault after(dir_.string());
    EXPECT_FALSE(after.getBoolForKey(StoredSettings::lockLevelKey(10), true)) << "level 10 was locked again";
    const BestRuns::Record nine = BestRuns::stored(after, "9");
    EXPECT_TRUE(nine.won);
    EXPECT_EQ(nine.seconds, 70);
    EXPECT_EQ(nine.loads, loads9);
    EXPECT_EQ(nine.medal, BestRuns::medalFor(levelData(9), 70, loads9));
    const BestRuns::Record six = BestRuns::stored(after, "6");
    EXPECT_EQ(six.seconds, 60) << "the faster time stays";
    EXPECT_EQ(six.loads, loads6) << "the more loads stay";
    EXPECT_EQ(six.medal,
              std::max(BestRuns::medalFor(levelData(6), 60, loads6 - 1), BestRuns::medalFor(levelData(6), 75, loads6)));
    EXPECT_EQ(after.getIntegerForKey(StoredSettings::kSessionTime), 8);
    EXPECT_FALSE(after.getBoolForKey(StoredSettings::kIsSoundEnable, true)) << "a preference only the other changed";
    EXPECT_TRUE(after.getBoolForKey(StoredSettings::kIsHelpShown, false)) << "a preference this copy changed";
    // The window copy now knows what the other one did.
    EXPECT_FALSE(window.getBoolForKey(StoredSettings::lockLevelKey(10), true));
    EXPECT_EQ(BestRuns::stored(window, "9").seconds, 70);
}
