// SPDX-License-Identifier: MIT
#pragma once
// The stored-settings keys: every key the game keeps in the persistent store, the value
// written on first run, and the default each reader passes. Readers always pass their own
// default, so a missing key is never an error.

#include "engine/storage/UserDefault.h"

#include <string>
#include <vector>

class StoredSettings {
public:
    // Keys.
    static constexpr const char* kIsItFirstTime = "isItFirstTime";
    static constexpr const char* kIsHelpShown = "isHelpShown";
    static constexpr const char* kSessionTime = "sessionTime";  // the one integer
    static constexpr const char* kIsSoundEnable = "isSoundEnable";
    static constexpr const char* kIsload = "isload";  // written on first run, never read
    static constexpr const char* kIsRated = "isRated";
    static constexpr const char* kUserDontWantToRate = "userDontWantToRate";
    // "isLockLevel" + level in decimal without leading zeros: "isLockLevel1", "isLockLevel2", …
    static constexpr const char* kLockLevelPrefix = "isLockLevel";
    static std::string lockLevelKey(int level);

    // Which value each key keeps when two copies of the game on one data folder both changed it
    // (every key, the records' too): progress only grows, a preference is the writer's.
    static engine::UserDefault::Merge mergeRule(const std::string& key);
    // Registers mergeRule with the store, before the store is first written.
    static void installMergeRule();

    // Defaults the readers pass.
    static constexpr bool kIsItFirstTimeDefault = false;
    static constexpr bool kIsHelpShownDefault = false;
    static constexpr int kSessionTimeDefault = 0;
    static constexpr bool kIsSoundEnableDefault = true;
    // The home screen's sound toggle alone reads the key with false.
    static constexpr bool kSoundToggleDefault = false;
    static constexpr bool kIsRatedDefault = false;
    static constexpr bool kUserDontWantToRateDefault = false;
    // Level 1 reads unlocked, every other level locked.
    static constexpr bool lockLevelDefault(int level) { return level > 1; }

    // Level starts after which the result screen may offer the rating popup.
    static constexpr int kSessionsBeforeRating = 4;

    // One first-run write: key, whether it is the integer, and the value written.
    struct FirstRunValue {
        std::string key;
        bool isInteger;
        int value;
    };
    // The first-run writes in their order: every level's lock key, then the six other keys;
    // "isItFirstTime" = true comes last.
    static std::vector<FirstRunValue> firstRunValues();

    // Home::checkIsItFirstTime: when "isItFirstTime" (default false) is not yet true, writes
    // firstRunValues() in order, skipping every key the store already holds (except
    // "isItFirstTime" itself), and flushes. Returns whether it seeded.
    static bool checkIsItFirstTime(engine::UserDefault& store);
};
