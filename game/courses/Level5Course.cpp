#include "game/courses/CourseData.h"

namespace course {

// Layout: the hills stand on their anchor at 20 % of their height: P1 and P4 (the same piece)
// 2048 x 420, P3 1250 x 440, the flat bridge 480 x 240 at 28.8, deck at 108.8. Crane foot
// 110.2, bay 100 (bed at road + 51 under the boxes' 157.4). Charges: x 518 under a pad at 198,
// x 2726 under a pad at 204 with stones and two planks (107 units at scale 1) over it. P4 repeats
// P1, so the course ends at the bridge height, 15 above the dock (94).
CourseData level5Data() {
    return {
        .shapeFiles = {"level5Physics.plist", "flatBridgePhysics.plist", "cranePhysics.plist", "terminalPhysics.plist"},
        .preloadBeforeShapes = false,
        .bridgeInInit = false,
        .logDone = true,
        .pieces = {
            {"level5-1.png", 0.5f, 0.2f, 0.2f},
            {"flatBridge.png", 0.8f, 0.5f, 0.09f},
            {"level5-2.png", 0.5f, 0.2f, 0.2f},
            {"level5-1.png", 0.5f, 0.2f, 0.2f},
        },
        .gap = 0.f,
        .crane = {Coord{kNone, kNone, 0.f, -0.25f}, along(P1, P1, 0.11f)},
        .terminalY = 0.2f,
        .hazards = {
            {Hazard::ExplosiveTNT, 1, on(P1, 0.37f, 0.3f)},
            {Hazard::WoodForBridge, 1, on(P1, 0.35f, 0.4f)},
            {Hazard::ExplosiveTNT, 1, on(P3, 0.35f, 0.3f)},
            {Hazard::CubicStone, 2, on(P3, 0.34f, 0.35f)},
            {Hazard::CubicStone, 2, on(P3, 0.36f, 0.35f)},
            {Hazard::WoodForBridge, 2, on(P3, 0.31f, 0.45f)},
        },
        .decorations = {},
        .signs = {
            {"go.png", {plusWindow(P1, 0.85f), along(P1, P1, 0.125f)}},
            {"ramp10.png", on(P4, 0.5f, 0.1f)},
            {"stop.png", on(T, 0.3f, 0.2f)},
        },
        .truckExtras = {},
        .cargo = {
            {4, 0.07f, 0.52f},
            {3, 0.08f, 0.58f},
        },
        .cameraLead = 0.2f,
        .distanceOffset = 0.2f,
        .textureStep = false,
    };
}

}  // namespace course
