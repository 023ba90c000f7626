// SPDX-License-Identifier: MIT
#pragma once
// A player's records per level, kept in the settings store beside the game's own keys (which
// they never touch): the fastest winning time, the most loads delivered in a win, and the best
// medal of any one win. Medal times are ours, set from the recorded winning scripts.

#include "game/level/LevelData.h"
#include "game/records/BestRunFile.h"

#include <string>

namespace engine {
class UserDefault;
}

enum class Medal { None = 0, Bronze = 1, Silver = 2, Gold = 3 };

class BestRuns {
public:
    using MedalTimes = ::MedalTimes;
    // The level record's times (clamped like its number).
    static Medal medalFor(const LevelData& level, int seconds, int loadsDelivered);
    // "gold", "silver", "bronze" or "" for none.
    static const char* medalName(Medal medal);
    // The medal's picture on the home strip and the result screen ("" for none).
    static std::string medalImage(Medal medal);

    // The key families, each the prefix of recordKey().
    static constexpr const char* kBestTimePrefix = "bestTime";
    static constexpr const char* kMostLoadsPrefix = "mostLoads";
    static constexpr const char* kMedalPrefix = "bestMedal";
    // By a level's record name (LevelData::records): "bestTime3", "bestTime.course-…".
    static std::string bestTimeKey(const std::string& records);   // "bestTime3"
    static std::string mostLoadsKey(const std::string& records);  // "mostLoads3"
    static std::string medalKey(const std::string& records);      // "bestMedal3"
    // Whether a level's best run drives beside the player (true until switched off).
    static constexpr const char* kGhostShown = "isGhostShown";
    static constexpr bool kGhostShownDefault = true;

    struct Record {
        bool won = false;  // any win stored yet
        int seconds = 0;
        int loads = 0;
        Medal medal = Medal::None;
    };
    static Record stored(const engine::UserDefault& store, const std::string& records);

    struct Outcome {
        Record before;
        Medal medal = Medal::None;  // earned by this win
        bool newBestTime = false;   // the first win or a faster one
        bool newMostLoads = false;
        bool newMedal = false;
        bool runSaved = true;  // false when its best run was due but could not be written
    };
    // Writes only what this win improves.
    static Outcome recordWin(engine::UserDefault& store, const LevelData& level, int seconds, int loadsDelivered);
    // A win with its pedal track. The best-run file goes first, whenever there is no whole one or
    // this win is faster than it, then the records: a process killed between the two writes
    // leaves a run at least as fast as the records, never a record without its run, and
    // reconcile() raises the records to it. So the stored run's time is the best time again
    // after any kill.
    static Outcome recordWin(engine::UserDefault& store, const LevelData& level, const BestRun& run);
    // Raises the records to the stored best run, a win whose records a kill cut short; writes
    // only what that improves. Called at start and before each win is recorded.
    static void reconcile(engine::UserDefault& store, const LevelData& level);
};
