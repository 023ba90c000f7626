#include "game/courses/CourseData.h"

namespace course {

// Layout: P1 2000 x 180, P2 1500 x 328, P3 2000 x 200. Crane foot 100, bay 100: the trailer's
// floor (road + 39.4) stays under the pumpkins (152.4). Charges: x 400 under a pad at 126, x 4140
// under a pad at 132 with the eight stones falling round it. Bulbs rest on a pad at 145, the mine
// switch on a pad at 150. P1 and P3 are shallow pieces, so their roads keep above 90 and 80.
CourseData level4Data() {
    return {
        .shapeFiles = {"level4Physics.plist", "cranePhysics.plist", "terminalPhysics.plist"},
        .preloadBeforeShapes = false,
        .bridgeInInit = false,
        .logDone = true,
        .pieces = {
            {"level4-1.png", 0.5f, 0.5f, 0.2f},
            {"level4-2.png", 0.5f, 0.5f, 0.2f},
            {"level4-3.png", 0.5f, 0.5f, 0.2f},
        },
        .gap = 0.f,
        .crane = {Coord{kNone, kNone, 0.f, -0.25f}, along(P1, P1, 0.2f)},
        .terminalY = 0.2f,
        .hazards = {
            {Hazard::ExplosiveTNT, 1, on(P1, 0.32f, 0.3f)},
            {Hazard::WoodForBridge, 1, on(P1, 0.3f, 0.4f)},
            {Hazard::WoodForBridge, 1, on(P1, 0.72f, 0.4f)},
            {Hazard::WoodForBridge, 1, on(P2, 0.27f, 0.4f)},
            {Hazard::ExplosiveBulb, 2, on(P2, 0.84f, 0.3f)},
            {Hazard::WoodForBridge, 1, on(P2, 0.83f, 0.4f)},
            {Hazard::ExplosiveTNT, 1, on(P3, 0.44f, 0.3f)},
            {Hazard::CubicStone, 2, on(P3, 0.43f, 0.4f)},
            {Hazard::CubicStone, 2, on(P3, 0.45f, 0.4f)},
            {Hazard::TriangleStone, 2, on(P3, 0.43f, 0.45f)},
            {Hazard::TriangleStone, 2, on(P3, 0.45f, 0.45f)},
            {Hazard::WoodForBridge, 1, on(P3, 0.83f, 0.3f)},
        },
        .decorations = {},
        .signs = {
            {"go.png", {plusWindow(P1, 0.85f), along(P1, P1, 0.125f)}},
            {"ramp10.png", on(P3, 0.5f, 0.1f)},
            {"stop.png", on(T, 0.3f, 0.2f)},
        },
        .truckExtras = {
            {TruckExtra::MineSwitch, on(P2, 0.69f, 0.4f), {}},
        },
        .cargo = {
            {5, -0.1f, 0.52f},
            {5, -0.1f, 0.55f},
        },
        .cameraLead = 0.1f,
        .distanceOffset = 0.1f,
        .textureStep = true,
    };
}

}  // namespace course
