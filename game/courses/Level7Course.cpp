#include "game/courses/CourseData.h"

namespace course {

// Layout: three pieces of 1500 x 328. Crane foot and bay at 103.4 (the wagon floor at road +
// 44.5 stays under the crates' 158.3). The charge at x 750 lies in a pit under a pad at 203,
// reached by a long climb; the three bulbs and two stones share a pad at 170 (x 2205..2290), the
// mine switch a pad at 170. The road ends at the dock, 38.4 + 30.
CourseData level7Data() {
    return {
        .shapeFiles = {"level7Physics.plist", "cranePhysics.plist", "terminalPhysics.plist"},
        .preloadBeforeShapes = false,
        .bridgeInInit = false,
        .logDone = true,
        .pieces = {
            {"level7-1.png", 0.5f, 0.5f, 0.2f},
            {"level7-2.png", 0.5f, 0.5f, 0.2f},
            {"level7-3.png", 0.5f, 0.5f, 0.2f},
        },
        .gap = 0.f,
        .crane = {Coord{kNone, kNone, 0.f, -0.25f}, along(P1, P1, 0.12f)},
        .terminalY = 0.12f,
        .hazards = {
            {Hazard::ExplosiveTNT, 1, on(P1, 0.66f, 0.4f)},
            {Hazard::WoodForBridge, 1, on(P1, 0.64f, 0.5f)},
            {Hazard::ExplosiveBulb, 1, on(P2, 0.66f, 0.4f)},
            {Hazard::ExplosiveBulb, 2, on(P2, 0.66f, 0.4f)},
            {Hazard::CubicStone, 1, on(P2, 0.665f, 0.4f)},
            {Hazard::CubicStone, 1, on(P2, 0.66f, 0.4f)},
            {Hazard::WoodForBridge, 1, on(P2, 0.64f, 0.5f)},
            {Hazard::WoodForBridge, 1, on(P3, 0.1f, 0.5f)},
        },
        .decorations = {
            {"kaktos.png", on(P1, 0.58f, 0.2f), 0.5f, 2},
            {"skelet.png", on(P1, 0.24f, -0.15f), 0.4f, 2},
            {"kaktos.png", on(P1, 0.31f, 0.15f), 0.6f, -2},
            {"skelet.png", on(P2, 0.54f, 0.f), 0.4f, 2},
            {"kaktos.png", {along(P3, P3, 0.3f), along(P1, P1, -0.15f)}, 0.5f, 2},
        },
        .signs = {
            {"go.png", {plusWindow(P1, 0.85f), along(P1, P1, 0.125f)}},
            {"ramp10.png", on(P3, 0.49f, 0.1f)},
            {"arrow.png", {plusWindow(P2, 0.1f), along(P1, P1, 1.f / 6.f)}},
            {"stop.png", on(T, 0.3f, 0.2f)},
        },
        .truckExtras = {
            {TruckExtra::MineSwitch, on(P2, 0.43f, 0.55f), {}},
        },
        .cargo = {
            {5, -0.1f, 0.52f},
            {5, -0.12f, 0.56f},
        },
        .cameraLead = 0.05f,
        .distanceOffset = 0.07f,
        .textureStep = true,
    };
}

}  // namespace course
