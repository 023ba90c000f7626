#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/UserDefault.h"
#include "game/level/Levels.h"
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

} // namespace

TEST_F(StoredSettingsTest, FirstRunSeedsEveryKeyInOrderThenFlushes) {
    UserDefault store(dir_.string());
    watch(store);
    EXPECT_TRUE(StoredSettings::checkIsItFirstTime(store));
    const std::vector<std::string> expected =
        lockWrites() + std::vector<std::string>{"isHelpShown=false", "sessionTime=0", "isSoundEnable=true",
                                                "isload=false", "isRated=false", "userDontWantToRate=false",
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
        lockWrites({2, 7}) + std::vector<std::string>{"isHelpShown=false", "isload=false", "isRated=false",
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
