#include "game/level/Levels.h"

#include "game/cargo/Container.h"
#include "game/cargo/HighlyExplosiveTNT.h"
#include "game/cargo/Orange.h"
#include "game/cargo/Pumpkin.h"
#include "game/cargo/Stone.h"
#include "game/cargo/TNT.h"
#include "game/cargo/WoodenBox.h"
#include "game/level/CourseFactory.h"
#include "game/vehicles/KamasTruck.h"
#include "game/vehicles/MillitryTruck.h"
#include "game/vehicles/TailerTruck.h"
#include "game/vehicles/WagonTruck.h"

#include <algorithm>
#include <deque>

namespace course {
CourseData level1Data();
CourseData level2Data();
CourseData level3Data();
CourseData level4Data();
CourseData level5Data();
CourseData level6Data();
CourseData level7Data();
CourseData level8Data();
CourseData level9Data();
CourseData level10Data();
}  // namespace course

namespace {

LevelData make(int level, const char* backdrop, const char* hills, const char* fallSound, int loadCount,
               int fallLimit, const char* icon, const char* lostIcon, BridgeCharge charge, int switchDelay,
               int spentCategory, MedalTimes medals) {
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
    d.distanceLabelZ = level >= 9 ? 2 : 1;
    d.snow = level == 4;
    d.clearLostContactTest = level != 8;
    d.lossSecondStart = level >= 8 ? 1000000 : 10000;
    d.logContacts = level <= 2;
    d.logSwitchPress = level == 7 || level == 9 || level == 10;
    d.medals = medals;
    return d;
}

// Medals: gold about a tenth under the recorded script's time, silver 30 % over it, bronze twice
// it. Recorded times: 31 36 40 50 41 70 40 36 22 41 s.
std::deque<LevelEntry> table() {
    using B = BridgeCharge;
    std::deque<LevelEntry> levels = {
        {make(1, "farBackGround.png", "greenHills.png", "woodenBoxFall.wav", 1, 1, "", "", B::ExplodeTNT, 0, 0,
              {28, 40, 62}),
         course::level1Data(), truckAndCargo<MillitryTruck, Container>()},
        {make(2, "sandBackground.png", "sandRunningHills.png", "stoneFall.wav", 4, 2, "stoneLoad.png",
              "stoneDestroyed.png", B::ExplodeTNT, 0, 0, {32, 47, 72}),
         course::level2Data(), truckAndCargo<KamasTruck, Stone>()},
        {make(3, "backgroundCloudAndMountain.png", "runingHills1.png", "pumpkinFall1.wav", 8, 2, "pumpkinLoad.png",
              "pumpkinDestroyed.png", B::ExplodeTNT, 12, 8, {36, 52, 80}),
         course::level3Data(), truckAndCargo<WagonTruck, Pumpkin>()},
        {make(4, "snowBackground.png", "snowRunningHills.png", "pumpkinFall1.wav", 10, 3, "pumpkinLoad.png",
              "pumpkinDestroyed.png", B::ExplodeTNT, 12, 8, {45, 65, 100}),
         course::level4Data(), truckAndCargo<TailerTruck, Pumpkin>()},
        {make(5, "nearMountains.png", "", "containerFall.wav", 7, 3, "woodenBoxLoad.png", "woodenBoxDestroyed.png",
              B::ExplodeTNT, 0, 0, {37, 53, 82}),
         course::level5Data(), truckAndCargo<MillitryTruck, WoodenBox>()},
        {make(6, "farBackGround.png", "runingHills1.png", "", 8, 3, "tntLoad.png", "tntDestroyed.png", B::None, 10,
              8, {63, 91, 140}),
         course::level6Data(), truckAndCargo<KamasTruck, TNT>()},
        {make(7, "sandBackground.png", "sandRunningHills.png", "", 10, 3, "tntLoad.png", "tntDestroyed.png",
              B::ExplodeTNT, 7, 8, {36, 52, 80}),
         course::level7Data(), truckAndCargo<WagonTruck, TNT>()},
        {make(8, "greenBackground.png", "greenHills.png", "orangeDrop.wav", 50, 10, "orangeLoad.png",
              "orangeDestroyed.png", B::Explode, 0, 0, {32, 47, 72}),
         course::level8Data(), truckAndCargo<TailerTruck, Orange>()},
        {make(9, "cloudBackground.png", "greenGround.png", "", 8, 3, "tntLoad.png", "tntDestroyed.png",
              B::ExplodeTNT, 10, 4, {20, 29, 44}),
         course::level9Data(), truckAndCargo<MillitryTruck, TNT>()},
        {make(10, "backgroundCloudAndMountain.png", "greenHills.png", "", 4, 2, "highlyExplosiveTNTLoad.png",
              "highlyExplosiveTNTDestroyed.png", B::ExplodeTNT, 7, 4, {37, 53, 82}),
         course::level10Data(), truckAndCargo<KamasTruck, HighlyExplosiveTNT>()},
    };
    return levels;
}

// A deque, so a level added later leaves the records the built scenes hold where they are.
std::deque<LevelEntry>& registry() {
    static std::deque<LevelEntry> levels = [] {
        std::deque<LevelEntry> numbered = table();
        for (std::size_t i = 0; i < numbered.size(); ++i)
            numbered[i].level.level = numbered[i].course.level = static_cast<int>(i) + 1;
        return numbered;
    }();
    return levels;
}

}  // namespace

int levelCount() { return static_cast<int>(registry().size()); }

const LevelEntry& levelEntry(int level) {
    return registry()[static_cast<std::size_t>(std::clamp(level, 1, levelCount()) - 1)];
}

void registerLevel(LevelEntry entry) {
    entry.level.level = entry.course.level = levelCount() + 1;
    registry().push_back(std::move(entry));
}

int nextLevel(int level) { return level >= 1 && level < levelCount() ? level + 1 : 0; }

const LevelData& levelData(int level) { return levelEntry(level).level; }
