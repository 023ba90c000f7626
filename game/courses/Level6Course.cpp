#include "game/courses/CourseData.h"

namespace course {

// Layout: three pieces of 1500 x 328, gap 0.59 W = 283.2. Crane foot 96.8, bay 104 (bed at
// road + 32, under the crates' 158.3). The plank bridge's ends sit at 0.42 and 0.43 of P1's
// height (137.8 and 141): the road meets them at 141.8 and 145. Bulbs and stones rest on a pad at
// 148 (x 2250..2340), the mine switch on a pad at 160. The road ends at the dock, 48 + 30.
CourseData level6Data() {
    return {
        .shapeFiles = {"level6Physics.plist", "cranePhysics.plist", "terminalPhysics.plist"},
        .preloadBeforeShapes = false,
        .bridgeInInit = true,
        .logDone = true,
        .pieces = {
            {"level6-1.png", 0.5f, 0.5f, 0.2f},
            {"level6-2.png", 0.5f, 0.5f, 0.2f},
            {"level6-3.png", 0.5f, 0.5f, 0.2f},
        },
        .gap = 0.59f,
        .crane = {Coord{kNone, kNone, 0.f, -0.25f}, along(P1, P1, 0.1f)},
        .terminalY = 0.15f,
        .hazards = {
            {Hazard::ExplosiveBulb, 2, on(P2, 0.5f, 0.3f)},
            {Hazard::CubicStone, 2, on(P2, 0.49f, 0.3f)},
            {Hazard::CubicStone, 2, on(P2, 0.51f, 0.3f)},
            {Hazard::WoodForBridge, 1, on(P2, 0.47f, 0.45f)},
        },
        .decorations = {},
        .signs = {
            {"go.png", {plusWindow(P1, 0.85f), along(P1, P1, 0.125f)}},
            {"ramp10.png", on(P3, 0.49f, 1.f / 14.f)},
            {"arrow.png", {plusWindow(P2, 0.1f), along(P1, P1, 1.f / 6.f)}},
            {"stop.png", on(T, 0.3f, 0.2f)},
        },
        .truckExtras = {
            {TruckExtra::Bridge, {along(P1, P1, 1.f, -0.005f), sizeOf(P1, 0.42f)}, {along(P1, P1, 1.f, 0.595f), sizeOf(P1, 0.43f)}},
            {TruckExtra::MineSwitch, on(P2, 0.35f, 0.4f), {}},
        },
        .cargo = {
            {4, 0.08f, 0.52f},
            {4, 0.08f, 0.56f},
        },
        .cameraLead = 0.2f,
        .distanceOffset = 0.2f,
        .textureStep = true,
    };
}

}  // namespace course
