#include "game/courses/CourseData.h"

namespace course {

// Layout: P1 1200 x 200, P2 (flat bridge) 480 x 240, P3 and P4 1500 x 328. Crane foot 104 at
// x -120; the bay at 98 keeps the wagon's floor (road + 44.5) under the pumpkins (152.4). The
// flat bridge deck and its neighbours meet at 102.4. The mine switch falls onto a pad at 150
// (x 1755); the bulbs rest on a pad at 148 (x 2100); the charge at x 2925 sits in a pit under a
// pad at 186.8, 15 units before P3 ends. The road ends at the dock, 60.8 + 30.
CourseData level3Data() {
    return {
        .shapeFiles = {"level3Physics.plist", "flatBridgePhysics.plist", "cranePhysics.plist", "terminalPhysics.plist"},
        .preloadBeforeShapes = false,
        .bridgeInInit = false,
        .logDone = false,
        .pieces = {
            {"level3-1.png", 0.5f, 0.5f, 0.2f},
            {"flatBridge.png", 0.8f, 0.5f, 0.07f},
            {"level3-2.png", 0.5f, 0.5f, 0.2f},
            {"level3-3.png", 0.5f, 0.5f, 0.2f},
        },
        .gap = 0.f,
        .crane = {Coord{kNone, kNone, 0.f, -0.25f}, along(P1, P1, 0.2f)},
        .terminalY = 0.19f,
        .hazards = {
            {Hazard::WoodForBridge, 1, on(P1, 0.7f, 0.2f)},
            {Hazard::ExplosiveBulb, 2, on(P3, 0.44f, 0.3f)},
            {Hazard::WoodForBridge, 1, on(P3, 0.42f, 0.4f)},
            {Hazard::WoodForBridge, 1, on(P4, 0.71f, 0.4f)},
            {Hazard::ExplosiveTNT, 1, on(P3, 0.99f, 0.35f)},
            {Hazard::WoodForBridge, 1, on(P3, 0.97f, 0.4f)},
        },
        .decorations = {
            {"greenTree1.png", on(P1, 0.6f, 0.33f), 1.f, -2},
            {"woodenBoundary.png", on(P1, 0.24f, -0.05f), 0.4f, 2},
            {"greenTree1.png", on(P1, 0.34f, 0.12f), 1.f, 2},
            {"tireForShow.png", on(P3, 0.54f, 0.07f), 0.4f, 2},
            {"greenTree1.png", {along(P4, P4, 0.3f), along(P1, P1, 0.2f)}, 1.f, 2},
        },
        .signs = {
            {"go.png", {plusWindow(P1, 0.85f), along(P1, P1, 0.2f)}},
            {"ramp10.png", on(P4, 0.5f, 0.3f)},
            {"arrow.png", {along(P2, P2, 1.3f), along(P1, P1, 0.3f)}},
            {"stop.png", on(T, 0.3f, 0.2f)},
        },
        .truckExtras = {
            {TruckExtra::MineSwitch, on(P3, 0.21f, 0.3f), {}},
        },
        .cargo = {
            {4, -0.15f, 0.52f},
            {4, -0.15f, 0.55f},
        },
        .cameraLead = 0.f,
        .distanceOffset = 0.2f,
        .textureStep = true,
    };
}

}  // namespace course
