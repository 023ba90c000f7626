// SPDX-License-Identifier: MIT
#pragma once
// What differs between the level scenes. One record per level, read from its course file; the
// scene pattern reads nothing else.

#include <string>

enum class BridgeCharge {
    None,        // no bridge charges (level 6)
    ExplodeTNT,  // the clock calls explodeTNT
    Explode,     // the clock calls explode (level 8)
};

// Seconds of the level clock a win may take for each medal; gold also needs every load.
struct MedalTimes {
    int gold;
    int silver;
    int bronze;
    bool operator==(const MedalTimes&) const = default;
};

// A stock course ships with the game and unlocks in turn; a player's own is always open and
// keeps its records by its content, so an edited file starts afresh.
enum class CourseOrigin { Stock, Player };

struct LevelData {
    int level = 1;  // its place in the course list, filled in there
    CourseOrigin origin = CourseOrigin::Stock;
    // What its records are kept under: "3" for stock level 3, "course-" and the content's hash
    // for a player's course. Filled in by the course list.
    std::string records;
    std::string title;   // a player's course's name on the home strip; "" for the stock ones
    std::string button;  // its picture on the home strip
    std::string backdrop;
    std::string hills;      // "" = no hills layer
    std::string fallSound;  // "" = none
    int loadCount = 1;
    int fallLimit = 1;
    std::string counterIcon;  // "" = no cargo counter
    std::string lostIcon;
    BridgeCharge bridgeCharge = BridgeCharge::ExplodeTNT;
    // Mine switch: seconds from the press to bulbSecond and the category a pressed switch gets;
    // a delay of 0 means the level has no switch (and no bulbs on the clock).
    int switchDelay = 0;
    int spentSwitchCategory = 0;
    int distanceLabelZ = 1;  // the read-out's drawing order; above the course at 1 or 2
    bool snow = false;       // snow falls over the course
    // False lets a fallen load keep raising contacts, so one still on the bed that it touches
    // counts as lost too (the oranges).
    bool clearLostContactTest = true;
    // The loss clock before any load has fallen; no run lasts long enough to reach it.
    int lossSecondStart = 10000;
    bool logContacts = false;     // "contactdone with success"
    bool logSwitchPress = false;  // "mine Switch" / "mine Switch11111"
    MedalTimes medals{};
    bool operator==(const LevelData&) const = default;

    // Scene tags below it belong to the other screens.
    static constexpr int kSceneTagOffset = 7;
    int sceneTag() const { return level + kSceneTagOffset; }
    bool hasCounter() const { return !counterIcon.empty(); }
    bool hasSwitch() const { return switchDelay > 0; }
};

// The record of level 1 … levelCount(); out-of-range numbers are clamped.
const LevelData& levelData(int level);
