/*
 * Rates a win and keeps a level's three records in the settings store. `recordWin` reads the
 * stored record first, rates the new win with `medalFor`, compares the two and then writes the
 * keys that improve. The records are independent, so the best time, the most loads and the medal
 * can come from three different wins.
 */
#include "game/level/BestRuns.h"

#include "engine/storage/UserDefault.h"
#include "game/level/LevelData.h"

BestRuns::MedalTimes BestRuns::medalTimes(int level) { return levelData(level).medals; }

Medal BestRuns::medalFor(int level, int seconds, int loadsDelivered) {
    const MedalTimes t = medalTimes(level);
    // Gold also asks for the full load: a run within the gold time that lost a load drops to the
    // silver test.
    if (seconds <= t.gold && loadsDelivered >= levelData(level).loadCount) return Medal::Gold;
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

std::string BestRuns::bestTimeKey(int level) { return "bestTime" + std::to_string(level); }
std::string BestRuns::mostLoadsKey(int level) { return "mostLoads" + std::to_string(level); }
std::string BestRuns::medalKey(int level) { return "bestMedal" + std::to_string(level); }

BestRuns::Record BestRuns::stored(const engine::UserDefault& store, int level) {
    Record r;
    // The best time's key doubles as the mark of a first win, since `recordWin` always writes it
    // then.
    r.won = store.hasKey(bestTimeKey(level));
    r.seconds = store.getIntegerForKey(bestTimeKey(level), 0);
    r.loads = store.getIntegerForKey(mostLoadsKey(level), 0);
    // A value out of range (an edited file) reads as no medal.
    const int medal = store.getIntegerForKey(medalKey(level), 0);
    r.medal = medal >= 1 && medal <= 3 ? static_cast<Medal>(medal) : Medal::None;
    return r;
}

BestRuns::Outcome BestRuns::recordWin(engine::UserDefault& store, int level, int seconds, int loadsDelivered) {
    Outcome o;
    o.before = stored(store, level);
    o.medal = medalFor(level, seconds, loadsDelivered);
    // Ties improve nothing. With 45 s and 8 loads stored, a win in 50 s with 9 loads writes the
    // loads but not the time.
    o.newBestTime = !o.before.won || seconds < o.before.seconds;
    o.newMostLoads = !o.before.won || loadsDelivered > o.before.loads;
    o.newMedal = o.medal > o.before.medal;
    if (o.newBestTime) store.setIntegerForKey(bestTimeKey(level), seconds);
    if (o.newMostLoads) store.setIntegerForKey(mostLoadsKey(level), loadsDelivered);
    // The enum's number is what gets stored, so renumbering Medal would change medals already won.
    if (o.newMedal) store.setIntegerForKey(medalKey(level), static_cast<int>(o.medal));
    return o;
}
