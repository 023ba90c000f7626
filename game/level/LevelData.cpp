/*
 * Holds the fixed settings of the ten levels and hands them out by number. Each row passes through
 * make, which copies the listed values and works out the rest from the level number. The finished
 * table is built once and then only read, so callers may keep the reference they get, as
 * LevelScene does.
 */
#include "game/level/LevelData.h"

#include <algorithm>
#include <array>

namespace {

LevelData make(int level, const char* backdrop, const char* hills, const char* fallSound, int loadCount,
               int fallLimit, const char* icon, const char* lostIcon, BridgeCharge charge, int switchDelay,
               int spentCategory, const char* unlockKey) {
    LevelData d;
    d.level = level;
    d.backdrop = backdrop;
    d.hills = hills;
    d.fallSound = fallSound;
    d.loadCount = loadCount;
    d.fallLimit = fallLimit;
    d.counterIcon = icon;
    d.lostIcon = lostIcon;
    d.bridgeCharge = charge;
    d.switchDelay = switchDelay;
    d.spentSwitchCategory = spentCategory;
    d.unlockKey = unlockKey;
    // These fields follow from the level number instead of a table column, so renumbering a level
    // changes them too. Level 8, for example, keeps label order 1 but already gets the longer loss
    // clock.
    d.distanceLabelZ = level >= 9 ? 2 : 1;
    d.snow = level == 4;
    d.clearLostContactTest = level != 8;
    d.lossSecondStart = level >= 8 ? 1000000 : 10000;
    d.logContacts = level <= 2;
    d.logSwitchPress = level == 7 || level == 9 || level == 10;
    return d;
}

// The rows are built on the first call. A row's position must match its level number, because
// levelData looks it up by index and does not compare the level field.
const std::array<LevelData, 10>& table() {
    using B = BridgeCharge;
    static const std::array<LevelData, 10> levels = {
        make(1, "farBackGround.png", "greenHills.png", "woodenBoxFall.wav", 1, 1, "", "", B::ExplodeTNT, 0, 0,
             "isLockLevel2"),
        make(2, "sandBackground.png", "sandRunningHills.png", "stoneFall.wav", 4, 2, "stoneLoad.png",
             "stoneDestroyed.png", B::ExplodeTNT, 0, 0, "isLockLevel3"),
        make(3, "backgroundCloudAndMountain.png", "runingHills1.png", "pumpkinFall1.wav", 8, 2, "pumpkinLoad.png",
             "pumpkinDestroyed.png", B::ExplodeTNT, 12, 8, "isLockLevel4"),
        make(4, "snowBackground.png", "snowRunningHills.png", "pumpkinFall1.wav", 10, 3, "pumpkinLoad.png",
             "pumpkinDestroyed.png", B::ExplodeTNT, 12, 8, "isLockLevel5"),
        make(5, "nearMountains.png", "", "containerFall.wav", 7, 3, "woodenBoxLoad.png", "woodenBoxDestroyed.png",
             B::ExplodeTNT, 0, 0, "isLockLevel6"),
        make(6, "farBackGround.png", "runingHills1.png", "", 8, 3, "tntLoad.png", "tntDestroyed.png", B::None, 10,
             8, "isLockLevel7"),
        make(7, "sandBackground.png", "sandRunningHills.png", "", 10, 3, "tntLoad.png", "tntDestroyed.png",
             B::ExplodeTNT, 7, 8, "isLockLevel8"),
        make(8, "greenBackground.png", "greenHills.png", "orangeDrop.wav", 50, 10, "orangeLoad.png",
             "orangeDestroyed.png", B::Explode, 0, 0, "isLockLevel9"),
        make(9, "cloudBackground.png", "greenGround.png", "", 8, 3, "tntLoad.png", "tntDestroyed.png",
             B::ExplodeTNT, 10, 4, "isLockLevel10"),
        make(10, "backgroundCloudAndMountain.png", "greenHills.png", "", 4, 2, "highlyExplosiveTNTLoad.png",
             "highlyExplosiveTNTDestroyed.png", B::ExplodeTNT, 7, 4, ""),
    };
    return levels;
}

}  // namespace

const LevelData& levelData(int level) {
    // Clamping comes before the subtraction and the cast, so no negative index can arise: 0 gives
    // index 0 (level 1) and 12 gives index 9 (level 10).
    return table()[static_cast<std::size_t>(std::clamp(level, 1, 10) - 1)];
}
