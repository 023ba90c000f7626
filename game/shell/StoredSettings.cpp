// SPDX-License-Identifier: MIT
#include "game/shell/StoredSettings.h"

#include "engine/storage/UserDefault.h"
#include "game/level/Levels.h"
#include "game/records/BestRuns.h"
#include "game/records/RecordKey.h"

#include <string_view>

std::string StoredSettings::lockLevelKey(int level) { return kLockLevelPrefix + std::to_string(level); }

engine::UserDefault::Merge StoredSettings::mergeRule(const std::string& key) {
    using Merge = engine::UserDefault::Merge;
    const std::string_view view(key);
    const std::string_view lockPrefix(kLockLevelPrefix);
    // An opened level stays open (false is unlocked).
    if (view.starts_with(lockPrefix) && isStockRecords(view.substr(lockPrefix.size()))) return Merge::FalseWins;
    // A count of level starts.
    if (key == kSessionTime) return Merge::LargerWins;
    struct Family {
        const char* prefix;
        Merge merge;
    };
    // Medals are numbered upwards from none to gold.
    static constexpr Family kRecords[] = {
        {BestRuns::kBestTimePrefix, Merge::SmallerWins},
        {BestRuns::kMostLoadsPrefix, Merge::LargerWins},
        {BestRuns::kMedalPrefix, Merge::LargerWins},
    };
    for (const Family& family : kRecords)
        if (recordsOfKey(family.prefix, key)) return family.merge;
    return Merge::Mine;
}

void StoredSettings::installMergeRule() { engine::UserDefault::setMergeRule(&StoredSettings::mergeRule); }

std::vector<StoredSettings::FirstRunValue> StoredSettings::firstRunValues() {
    std::vector<FirstRunValue> values;
    values.push_back({lockLevelKey(1), false, 0});
    for (int level = 2; level <= stockLevelCount(); ++level) {
        values.push_back({lockLevelKey(level), false, 1});
    }
    values.push_back({kIsHelpShown, false, 0});
    values.push_back({kSessionTime, true, 0});
    values.push_back({kIsSoundEnable, false, 1});
    values.push_back({kIsload, false, 0});
    values.push_back({kIsRated, false, 0});
    values.push_back({kUserDontWantToRate, false, 0});
    // Last, so a run cut short while seeding seeds again on the next launch.
    values.push_back({kIsItFirstTime, false, 1});
    return values;
}

bool StoredSettings::checkIsItFirstTime(engine::UserDefault& store) {
    if (store.getBoolForKey(kIsItFirstTime, kIsItFirstTimeDefault)) return false;
    for (const FirstRunValue& v : firstRunValues()) {
        // A level won before the first home screen (a level started from the command line, or a
        // store rebuilt from a damaged file) keeps its unlock: seeding never takes progress back.
        if (v.key != kIsItFirstTime && store.hasKey(v.key)) continue;
        if (v.isInteger) {
            store.setIntegerForKey(v.key, v.value);
        } else {
            store.setBoolForKey(v.key, v.value != 0);
        }
    }
    store.flush();
    return true;
}
