#pragma once
// What differs between the ten level scenes. One record per level; the scene pattern reads
// nothing else.

#include <string>

enum class BridgeCharge {
    None,          // no bridge charges (level 6)
    ExplodeTNT,    // the clock calls explodeTNT
    Explode,       // the clock calls explode (level 8)
};

struct LevelData {
    int level = 1;
    std::string backdrop;
    std::string hills;       // "" = no hills layer
    std::string fallSound;   // "" = none
    int loadCount = 1;
    int fallLimit = 1;
    std::string counterIcon;  // "" = no cargo counter
    std::string lostIcon;
    BridgeCharge bridgeCharge = BridgeCharge::ExplodeTNT;
    // Mine switch: seconds from the press to bulbSecond and the category a pressed switch gets;
    // a delay of 0 means the level has no switch (and no bulbs on the clock).
    int switchDelay = 0;
    int spentSwitchCategory = 0;
    std::string unlockKey;  // "" = winning unlocks nothing
    int distanceLabelZ = 1;
    bool snow = false;
    // Level 8 lets a lost orange keep raising contacts.
    bool clearLostContactTest = true;
    int lossSecondStart = 10000;
    bool logContacts = false;      // "contactdone with success"
    bool logSwitchPress = false;   // "mine Switch" / "mine Switch11111"

    int sceneTag() const { return level + 7; }
    bool hasCounter() const { return !counterIcon.empty(); }
    bool hasSwitch() const { return switchDelay > 0; }
};

// Level 1 … 10; out-of-range numbers are clamped.
const LevelData& levelData(int level);
