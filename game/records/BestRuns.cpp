// SPDX-License-Identifier: MIT
#include "game/records/BestRuns.h"

#include "engine/storage/UserDefault.h"
#include "game/level/LevelData.h"
#include "game/records/RecordKey.h"

#include <algorithm>
#include <optional>

namespace {

// The stored best run, once the records hold it.
std::optional<BestRun> reconciled(engine::UserDefault& store, const LevelData& level) {
    std::optional<BestRun> run = BestRunFile::loadWhole(store, level.records);
    // An edited file claims no more loads than the course carries.
    if (run) BestRuns::recordWin(store, level, run->seconds, std::min(run->loads, level.loadCount));
    return run;
}

}  // namespace

Medal BestRuns::medalFor(const LevelData& level, int seconds, int loadsDelivered) {
    const MedalTimes& t = level.medals;
    if (seconds <= t.gold && loadsDelivered >= level.loadCount) return Medal::Gold;
    if (seconds <= t.silver) return Medal::Silver;
    if (seconds <= t.bronze) return Medal::Bronze;
    return Medal::None;
}

const char* BestRuns::medalName(Medal medal) {
    switch (medal) {
    case Medal::Gold: return "gold";
    case Medal::Silver: return "silver";
    case Medal::Bronze: return "bronze";
    case Medal::None: break;
    }
    return "";
}

std::string BestRuns::medalImage(Medal medal) {
    switch (medal) {
    case Medal::Gold: return "medalGold.png";
    case Medal::Silver: return "medalSilver.png";
    case Medal::Bronze: return "medalBronze.png";
    case Medal::None: break;
    }
    return "";
}

std::string BestRuns::bestTimeKey(const std::string& records) { return recordKey(kBestTimePrefix, records); }
std::string BestRuns::mostLoadsKey(const std::string& records) { return recordKey(kMostLoadsPrefix, records); }
std::string BestRuns::medalKey(const std::string& records) { return recordKey(kMedalPrefix, records); }

BestRuns::Record BestRuns::stored(const engine::UserDefault& store, const std::string& level) {
    Record r;
    r.won = store.hasKey(bestTimeKey(level));
    r.seconds = store.getIntegerForKey(bestTimeKey(level), 0);
    r.loads = store.getIntegerForKey(mostLoadsKey(level), 0);
    // A value out of range (an edited file) reads as no medal.
    const int medal = store.getIntegerForKey(medalKey(level), 0);
    r.medal = medal >= 1 && medal <= 3 ? static_cast<Medal>(medal) : Medal::None;
    return r;
}

BestRuns::Outcome BestRuns::recordWin(engine::UserDefault& store, const LevelData& data, int seconds,
                                      int loadsDelivered) {
    const std::string& level = data.records;
    Outcome o;
    o.before = stored(store, level);
    o.medal = medalFor(data, seconds, loadsDelivered);
    o.newBestTime = !o.before.won || seconds < o.before.seconds;
    o.newMostLoads = !o.before.won || loadsDelivered > o.before.loads;
    o.newMedal = o.medal > o.before.medal;
    if (o.newBestTime) store.setIntegerForKey(bestTimeKey(level), seconds);
    if (o.newMostLoads) store.setIntegerForKey(mostLoadsKey(level), loadsDelivered);
    if (o.newMedal) store.setIntegerForKey(medalKey(level), static_cast<int>(o.medal));
    return o;
}

BestRuns::Outcome BestRuns::recordWin(engine::UserDefault& store, const LevelData& level, const BestRun& run) {
    const std::optional<BestRun> stored = reconciled(store, level);
    // A damaged or missing run is replaced by any win, a whole one by a faster win; a stale one
    // (slower than the records, left by an older order of these writes) so moves towards them.
    const bool saved = stored && run.seconds >= stored->seconds ? true : BestRunFile::save(store, run);
    Outcome outcome = recordWin(store, level, run.seconds, run.loads);
    outcome.runSaved = saved;
    return outcome;
}

void BestRuns::reconcile(engine::UserDefault& store, const LevelData& level) { reconciled(store, level); }
