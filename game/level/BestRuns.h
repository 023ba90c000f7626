#pragma once
// A player's records per level, kept in the settings store beside the game's own keys (which
// they never touch): the fastest winning time, the most loads delivered in a win, and the best
// medal of any one win. Medal times are ours, set from the recorded winning scripts.

#include "game/level/LevelData.h"

#include <string>

namespace engine {
class UserDefault;
}

enum class Medal { None = 0, Bronze = 1, Silver = 2, Gold = 3 };

class BestRuns {
  public:
    using MedalTimes = ::MedalTimes;
    // The level record's times (clamped like its number).
    static MedalTimes medalTimes(int level);
    static Medal medalFor(int level, int seconds, int loadsDelivered);
    // "gold", "silver", "bronze" or "" for none.
    static const char* medalName(Medal medal);
    // The medal's picture on the home strip and the result screen ("" for none).
    static std::string medalImage(Medal medal);

    static std::string bestTimeKey(int level);   // "bestTime3"
    static std::string mostLoadsKey(int level);  // "mostLoads3"
    static std::string medalKey(int level);      // "bestMedal3"
    // Whether a level's best run drives beside the player (true until switched off).
    static constexpr const char* kGhostShown = "isGhostShown";
    static constexpr bool kGhostShownDefault = true;

    struct Record {
        bool won = false;  // any win stored yet
        int seconds = 0;
        int loads = 0;
        Medal medal = Medal::None;
    };
    static Record stored(const engine::UserDefault& store, int level);

    struct Outcome {
        Record before;
        Medal medal = Medal::None;  // earned by this win
        bool newBestTime = false;   // the first win or a faster one
        bool newMostLoads = false;
        bool newMedal = false;
    };
    // Writes only what this win improves.
    static Outcome recordWin(engine::UserDefault& store, int level, int seconds, int loadsDelivered);
};
