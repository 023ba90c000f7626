#include "game/courses/CourseData.h"

namespace course {

// Layout: P1 1500 x 240, P2 1200 x 328, P3 1500 x 300. The crane's foot is P1's anchor height
// (64); the bay at 84 keeps the trailer's floor under the oranges. Charges at x 660, 2070 and
// 2925 lie in pits under pads at 168, 203 and 192, with the planks addTruck lays over them. P3
// runs down to the low dock (9.6 + 30) and is 300 deep so the ground still fills the screen.
CourseData level8Data() {
    return {
        .shapeFiles = {"level8Physics.plist", "cranePhysics.plist", "terminalPhysics.plist"},
        .preloadBeforeShapes = false,
        .bridgeInInit = false,
        .logDone = true,
        .pieces = {
            {"level8-1.png", 0.5f, 0.5f, 0.2f},
            {"level8-2.png", 0.5f, 0.5f, 0.2f},
            {"level8-3.png", 0.5f, 0.5f, 0.2f},
        },
        .gap = 0.f,
        .crane = {Coord{kNone, kNone, 0.f, -0.25f}, along(P1, kNone, 0.f)},
        .terminalY = 0.03f,
        .hazards = {
            {Hazard::ExplosiveTNT, 1, on(P1, 0.6f, 0.4f)},
            {Hazard::ExplosiveTNT, 1, on(P2, 0.675f, 0.4f)},
            {Hazard::ExplosiveTNT, 1, on(P3, 0.31f, 0.4f)},
        },
        .decorations = {
            {"greenTree.png", on(P1, 0.5f, 0.f), 0.7f, 2},
            {"woodenBoundary.png", on(P1, 0.18f, -0.2f), 0.4f, 2},
            {"greenTree.png", on(P1, 0.31f, 0.2f), 0.8f, -2},
            {"tireForShow.png", on(P2, 0.54f, 0.f), 0.4f, 2},
            {"greenTree.png", {along(P3, P3, 0.22f), along(P1, P1, -0.15f)}, 0.9f, 2},
        },
        .signs = {
            {"go.png", {plusWindow(P1, 0.85f), along(P1, kNone, 0.f)}},
            {"explosiveSign.png", on(P1, 0.47f, 1.f / 3.f)},
            {"explosiveSign.png", on(P2, 0.53f, 1.f / 3.f)},
            {"explosiveSign.png", on(P3, 0.18f, 1.f / 5.5f)},
            {"stop.png", on(T, 0.3f, 0.2f)},
        },
        .truckExtras = {
            {TruckExtra::Plank, on(P1, 0.58f, 0.5f), {}},
            {TruckExtra::Plank, on(P2, 0.65f, 0.5f), {}},
            {TruckExtra::Plank, on(P3, 0.29f, 0.5f), {}},
        },
        .cargo = {
            {30, -0.03f, 0.52f},
            {20, -0.03f, 0.56f},
        },
        .cameraLead = 0.05f,
        .distanceOffset = 0.07f,
        .textureStep = false,
    };
}

}  // namespace course
