#include "game/courses/CourseData.h"

namespace course {

// Layout: P1 1500 x 328, P2 1000 x 180, P3 1500 x 328, gap 0.57 W = 273.6. The crane's foot
// (113.2) and the loading bay under the truck are one level: the bed (road + 32) stays under the
// stones' bottoms (156.6). Charges: P1 x 825 in a pit under a pad at 137.6, P2 x 1654 under a pad
// at 126. The plank bridge hangs from 150 (P1's end) to 104 (P2's start), the heights of its two
// fixed ends. P2's ground reaches 120 below its road, the depth a Kamas chassis needs.
CourseData level2Data() {
    return {
        .shapeFiles = {"level2Physics.plist", "cranePhysics.plist", "terminalPhysics.plist"},
        .preloadBeforeShapes = false,
        .bridgeInInit = false,
        .logDone = false,
        .pieces = {
            {"level2-1.png", 0.5f, 0.5f, 0.2f},
            {"level2-2.png", 0.5f, 0.5f, 0.2f},
            {"level2-3.png", 0.5f, 0.5f, 0.2f},
        },
        .gap = 0.57f,
        .crane = {Coord{}, along(P1, P1, 0.15f)},
        .terminalY = 0.2f,
        .hazards = {
            {Hazard::ExplosiveTNT, 1, on(P1, 0.71f, 0.2f)},
            {Hazard::WoodForBridge, 1, on(P1, 0.69f, 0.4f)},
            {Hazard::WoodForBridge, 1, on(P1, 0.48f, 0.4f)},
            {Hazard::ExplosiveTNT, 1, on(P2, 0.12f, 0.3f)},
            {Hazard::WoodForBridge, 1, on(P2, 0.09f, 0.4f)},
        },
        .decorations = {
            {"kaktos.png", on(P1, 0.58f, 0.33f), 0.5f, -2},
            {"skelet.png", on(P1, 0.24f, -0.15f), 0.4f, 2},
            {"kaktos.png", on(P1, 0.31f, 0.15f), 0.6f, 2},
            {"skelet.png", on(P2, 0.54f, 0.f), 0.4f, 2},
            {"kaktos.png", {along(P3, P3, 0.3f), along(P1, P1, -0.15f)}, 0.5f, 2},
        },
        .signs = {
            {"go.png", {plusWindow(P1, 1.f), along(P1, P1, 0.2f)}},
            {"arrow.png", {plusWindow(P1, 1.1f), along(P1, P1, 0.23f)}},
            {"arrow.png", on(P2, 0.05f, 0.4f)},
            {"stop.png", on(T, 0.3f, 0.2f)},
        },
        .truckExtras = {
            {TruckExtra::Bridge, {along(P1, P1, 1.f, -0.01f), along(P1, P1, 0.25f)}, on(P2, 0.008f, 0.2f)},
        },
        .cargo = {
            {4, 0.07f, 0.52f},
        },
        .cameraLead = 0.2f,
        .distanceOffset = 0.2f,
        .textureStep = false,
    };
}

}  // namespace course
