// SPDX-License-Identifier: MIT
#pragma once
// A level's best run: the pedal track of the win that set its best time, in the input-script
// format ("FRAME PEDALS", frames counted from the level's start) with the result it reached in
// comment lines, so `--drive` plays the file as it is:
//
//     # haulix best run 1
//     # level 3 won 45 s 8 loads
//     0 none
//     312 accelerate
//     # end 2
//
// The end line counts the entries, so a file cut short is recognised. A player's course names
// its records instead of a number ("# course course-0123456789abcdef won …"). One file per
// course, "bestRun3.txt" or "bestRun.course-….txt", in the directory of the settings file;
// written atomically (the temporary files of writes cut short are removed at start).

#include "game/records/InputScript.h"

#include <optional>
#include <string>

namespace engine {
class UserDefault;
}

struct BestRun {
    std::string records;  // the course's record name (LevelData::records)
    int seconds = 0;
    int loads = 0;  // delivered
    InputScript track;
};

class BestRunFile {
public:
    // "" for a store kept in memory only.
    static std::string path(const engine::UserDefault& store, const std::string& records);
    static std::string format(const BestRun& run);
    // Nullopt with `error` set when the text is not a whole best run of the course `records`.
    static std::optional<BestRun> parse(const std::string& text, const std::string& records, std::string& error);

    // Nullopt when there is none; a damaged file is ignored with one log line.
    static std::optional<BestRun> load(const engine::UserDefault& store, const std::string& records);
    // Nullopt when there is none or it is damaged; says nothing about a damaged one.
    static std::optional<BestRun> loadWhole(const engine::UserDefault& store, const std::string& records);
    // Whether a whole best run is stored; says nothing about a damaged one.
    static bool isWhole(const engine::UserDefault& store, const std::string& records);
    static bool save(const engine::UserDefault& store, const BestRun& run);
    // Whether `name` is the name of a course's best-run file.
    static bool isFileName(const std::string& name);
    // Removes the temporary files of best-run writes that a killed process left beside the store.
    static void removeAbandonedTemporaries(const engine::UserDefault& store);
};
