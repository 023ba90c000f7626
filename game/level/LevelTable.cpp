// The levels in play order: each entry is one level, its record, its course record and the
// truck and cargo that drive it. A level's number is its place here.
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
// Each function hands its course record back by value, and table() calls it while the registry is
// being built. The digit in the name decides nothing: registry() overwrites the record's number
// with the place of the row that calls it.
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

// Medals: gold about a tenth under the recorded script's time, silver 30 % over it, bronze twice
// it. Recorded times: 28 36 42 67 37 69 57 72 23 65 s (level 6's medals from its fastest found run,
// 52 s; its recorded script, the surer one, stands still for 30 s).
std::deque<LevelEntry> table() {
    // Order is the numbering: a row put in the middle renumbers those after it, so new rows belong
    // at the end unless that is wanted. The fields within a row must keep the order in which their
    // struct declares them, as designated initialisers require. Medal seconds are rounded to the
    // nearest whole, halves up: level 1's 28 s gives 25.2, 36.4 and 56, stored as 25, 36 and 56,
    // and level 10's 65 s gives 58.5, 84.5 and 130, stored as 59, 85 and 130.
    return {
        {  // level 1
            .level = {
                .button = "level1Button.png",
                .backdrop = "farBackGround.png",
                .hills = "greenHills.png",
                .fallSound = "woodenBoxFall.wav",
                .loadCount = 1,
                .fallLimit = 1,
                .counterIcon = "",
                .lostIcon = "",
                .bridgeCharge = BridgeCharge::ExplodeTNT,
                .switchDelay = 0,
                .spentSwitchCategory = 0,
                .distanceLabelZ = 1,
                .snow = false,
                .clearLostContactTest = true,
                .lossSecondStart = 10000,
                .logContacts = true,
                .logSwitchPress = false,
                .medals = {.gold = 25, .silver = 36, .bronze = 56},
            },
            .course = course::level1Data(),
            .factory = truckAndCargo<MillitryTruck, Container>(),
        },
        {  // level 2
            .level = {
                .button = "level2Button.png",
                .backdrop = "sandBackground.png",
                .hills = "sandRunningHills.png",
                .fallSound = "stoneFall.wav",
                .loadCount = 4,
                .fallLimit = 2,
                .counterIcon = "stoneLoad.png",
                .lostIcon = "stoneDestroyed.png",
                .bridgeCharge = BridgeCharge::ExplodeTNT,
                .switchDelay = 0,
                .spentSwitchCategory = 0,
                .distanceLabelZ = 1,
                .snow = false,
                .clearLostContactTest = true,
                .lossSecondStart = 10000,
                .logContacts = true,
                .logSwitchPress = false,
                .medals = {.gold = 32, .silver = 47, .bronze = 72},
            },
            .course = course::level2Data(),
            .factory = truckAndCargo<KamasTruck, Stone>(),
        },
        {  // level 3
            .level = {
                .button = "level3Button.png",
                .backdrop = "backgroundCloudAndMountain.png",
                .hills = "runingHills1.png",
                .fallSound = "pumpkinFall1.wav",
                .loadCount = 8,
                .fallLimit = 2,
                .counterIcon = "pumpkinLoad.png",
                .lostIcon = "pumpkinDestroyed.png",
                .bridgeCharge = BridgeCharge::ExplodeTNT,
                .switchDelay = 12,
                .spentSwitchCategory = 8,
                .distanceLabelZ = 1,
                .snow = false,
                .clearLostContactTest = true,
                .lossSecondStart = 10000,
                .logContacts = false,
                .logSwitchPress = false,
                .medals = {.gold = 38, .silver = 55, .bronze = 84},
            },
            .course = course::level3Data(),
            .factory = truckAndCargo<WagonTruck, Pumpkin>(),
        },
        {  // level 4
            .level = {
                .button = "level4Button.png",
                .backdrop = "snowBackground.png",
                .hills = "snowRunningHills.png",
                .fallSound = "pumpkinFall1.wav",
                .loadCount = 10,
                .fallLimit = 3,
                .counterIcon = "pumpkinLoad.png",
                .lostIcon = "pumpkinDestroyed.png",
                .bridgeCharge = BridgeCharge::ExplodeTNT,
                .switchDelay = 12,
                .spentSwitchCategory = 8,
                .distanceLabelZ = 1,
                .snow = true,
                .clearLostContactTest = true,
                .lossSecondStart = 10000,
                .logContacts = false,
                .logSwitchPress = false,
                .medals = {.gold = 60, .silver = 87, .bronze = 134},
            },
            .course = course::level4Data(),
            .factory = truckAndCargo<TailerTruck, Pumpkin>(),
        },
        {  // level 5
            .level = {
                .button = "level5Button.png",
                .backdrop = "nearMountains.png",
                .hills = "",
                .fallSound = "containerFall.wav",
                .loadCount = 7,
                .fallLimit = 3,
                .counterIcon = "woodenBoxLoad.png",
                .lostIcon = "woodenBoxDestroyed.png",
                .bridgeCharge = BridgeCharge::ExplodeTNT,
                .switchDelay = 0,
                .spentSwitchCategory = 0,
                .distanceLabelZ = 1,
                .snow = false,
                .clearLostContactTest = true,
                .lossSecondStart = 10000,
                .logContacts = false,
                .logSwitchPress = false,
                .medals = {.gold = 33, .silver = 48, .bronze = 74},
            },
            .course = course::level5Data(),
            .factory = truckAndCargo<MillitryTruck, WoodenBox>(),
        },
        {  // level 6
            .level = {
                .button = "level6Button.png",
                .backdrop = "farBackGround.png",
                .hills = "runingHills1.png",
                .fallSound = "",
                .loadCount = 8,
                .fallLimit = 3,
                .counterIcon = "tntLoad.png",
                .lostIcon = "tntDestroyed.png",
                .bridgeCharge = BridgeCharge::None,
                .switchDelay = 10,
                .spentSwitchCategory = 8,
                .distanceLabelZ = 1,
                .snow = false,
                .clearLostContactTest = true,
                .lossSecondStart = 10000,
                .logContacts = false,
                .logSwitchPress = false,
                .medals = {.gold = 47, .silver = 68, .bronze = 104},
            },
            .course = course::level6Data(),
            .factory = truckAndCargo<KamasTruck, TNT>(),
        },
        {  // level 7
            .level = {
                .button = "level7Button.png",
                .backdrop = "sandBackground.png",
                .hills = "sandRunningHills.png",
                .fallSound = "",
                .loadCount = 10,
                .fallLimit = 3,
                .counterIcon = "tntLoad.png",
                .lostIcon = "tntDestroyed.png",
                .bridgeCharge = BridgeCharge::ExplodeTNT,
                .switchDelay = 7,
                .spentSwitchCategory = 8,
                .distanceLabelZ = 1,
                .snow = false,
                .clearLostContactTest = true,
                .lossSecondStart = 10000,
                .logContacts = false,
                .logSwitchPress = true,
                .medals = {.gold = 51, .silver = 74, .bronze = 114},
            },
            .course = course::level7Data(),
            .factory = truckAndCargo<WagonTruck, TNT>(),
        },
        {  // level 8
            .level = {
                .button = "level8Button.png",
                .backdrop = "greenBackground.png",
                .hills = "greenHills.png",
                .fallSound = "orangeDrop.wav",
                .loadCount = 50,
                .fallLimit = 10,
                .counterIcon = "orangeLoad.png",
                .lostIcon = "orangeDestroyed.png",
                .bridgeCharge = BridgeCharge::Explode,
                .switchDelay = 0,
                .spentSwitchCategory = 0,
                .distanceLabelZ = 1,
                .snow = false,
                .clearLostContactTest = false,
                .lossSecondStart = 1000000,
                .logContacts = false,
                .logSwitchPress = false,
                .medals = {.gold = 65, .silver = 94, .bronze = 144},
            },
            .course = course::level8Data(),
            .factory = truckAndCargo<TailerTruck, Orange>(),
        },
        {  // level 9
            .level = {
                .button = "level9Button.png",
                .backdrop = "cloudBackground.png",
                .hills = "greenGround.png",
                .fallSound = "",
                .loadCount = 8,
                .fallLimit = 3,
                .counterIcon = "tntLoad.png",
                .lostIcon = "tntDestroyed.png",
                .bridgeCharge = BridgeCharge::ExplodeTNT,
                .switchDelay = 10,
                .spentSwitchCategory = 4,
                .distanceLabelZ = 2,
                .snow = false,
                .clearLostContactTest = true,
                .lossSecondStart = 1000000,
                .logContacts = false,
                .logSwitchPress = true,
                .medals = {.gold = 21, .silver = 30, .bronze = 46},
            },
            .course = course::level9Data(),
            .factory = truckAndCargo<MillitryTruck, TNT>(),
        },
        {  // level 10
            .level = {
                .button = "level10Button.png",
                .backdrop = "backgroundCloudAndMountain.png",
                .hills = "greenHills.png",
                .fallSound = "",
                .loadCount = 4,
                .fallLimit = 2,
                .counterIcon = "highlyExplosiveTNTLoad.png",
                .lostIcon = "highlyExplosiveTNTDestroyed.png",
                .bridgeCharge = BridgeCharge::ExplodeTNT,
                .switchDelay = 7,
                .spentSwitchCategory = 4,
                .distanceLabelZ = 2,
                .snow = false,
                .clearLostContactTest = true,
                .lossSecondStart = 1000000,
                .logContacts = false,
                .logSwitchPress = true,
                .medals = {.gold = 59, .silver = 85, .bronze = 130},
            },
            .course = course::level10Data(),
            .factory = truckAndCargo<KamasTruck, HighlyExplosiveTNT>(),
        },
    };
}

// A deque, so a level added later leaves the records the built scenes hold where they are.
std::deque<LevelEntry>& registry() {
    // Built on the first call and kept until the program ends, so code that runs during another
    // file's static initialisation still finds a filled table. The language guards this first
    // construction against concurrent callers, but not a later push_back that runs beside a
    // reader.
    static std::deque<LevelEntry> levels = [] {
        // The rows are numbered in a local deque, so no caller can see an unnumbered entry.
        // Nothing in this lambda may call registry(), levelCount() or levelEntry(): entering the
        // static again while it is being initialised is undefined behaviour.
        std::deque<LevelEntry> numbered = table();
        // Both copies of the number are set together, the level record's and the course record's,
        // so they cannot disagree. Index 0 becomes level 1 and index 9 becomes level 10.
        for (std::size_t i = 0; i < numbered.size(); ++i)
            numbered[i].level.level = numbered[i].course.level = static_cast<int>(i) + 1;
        // The entries may still change address here, since no reference to them has been handed
        // out yet.
        return numbered;
    }();
    // Appending to a deque keeps references to its elements valid but invalidates its iterators,
    // so hold an entry by reference or by number across registerLevel(), not by iterator.
    return levels;
}

}  // namespace

// Counts the table's rows and the levels registered since, so it is 10 at first and grows by one
// with each registerLevel(). Nothing here removes an entry, so a number once given stays valid.
int levelCount() { return static_cast<int>(registry().size()); }

// The reference points into the registry and outlives the scenes: TableLevel keeps it as a member
// and createBareLevelScene() captures it in a lambda. Removing or reordering entries would break
// both.
const LevelEntry& levelEntry(int level) {
    // Clamping comes before the cast, because a negative number turned into size_t would be a huge
    // index. With ten levels, 0 and -5 give index 0 and 11 gives index 9. The upper bound is at
    // least 1 because the table is never empty, which std::clamp needs. The entry returned may
    // thus have another number than the one asked for; callers that need the real one read it from
    // entry.level.level.
    return registry()[static_cast<std::size_t>(std::clamp(level, 1, levelCount()) - 1)];
}

// Taken by value, so numbering it leaves the caller's entry alone, and any number it came with is
// replaced. Entries are not compared: the same one registered twice becomes two levels.
void registerLevel(LevelEntry entry) {
    // This must run before the push, while levelCount() still leaves the new entry out: with ten
    // levels it gets 11, and its index will be 10. After the push the same sum would give 12.
    entry.level.level = entry.course.level = levelCount() + 1;
    registry().push_back(std::move(entry));
}

// Returns 0 when there is no next level, which levelAssets() uses directly as its condition.
// Unlike levelEntry() it does not clamp: with ten levels 9 gives 10, while 10, 0 and 11 all give
// 0. Once a level is registered, 10 leads on to 11.
int nextLevel(int level) { return level >= 1 && level < levelCount() ? level + 1 : 0; }

// Clamps as levelEntry() does, so levelData(0) is level 1's record, and the reference lasts as
// long as the entry.
const LevelData& levelData(int level) { return levelEntry(level).level; }
