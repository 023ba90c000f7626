#include "game/courses/CourseData.h"

namespace course {

// Layout: P1 1000 x 240, P2 and P3 1500 x 240, gap 0.59 W. Crane foot 124, bay 100 (bed at road
// + 32 under the crates' 157.4). The plank bridge runs from 96.8 (P1's end) up to 120.8 (P2's
// start). P1's charge and its stone share a pad at 127; P2's three charges fall 20 into pits
// under pads at 140; P3's charge lies under a pad at 168, the bulbs on a pad at 140. The road
// ends just above the dock (32 + 30) so the ground stays deep enough for the camera.
CourseData level10Data() {
    return {
        .shapeFiles = {"level10Physics.plist", "cranePhysics.plist", "terminalPhysics.plist"},
        .preloadBeforeShapes = false,
        .bridgeInInit = false,
        .logDone = true,
        .pieces = {
            {"level10-1.png", 0.5f, 0.5f, 0.2f},
            {"level10-2.png", 0.5f, 0.5f, 0.2f},
            {"level10-3.png", 0.5f, 0.5f, 0.2f},
        },
        .gap = 0.59f,
        .crane = {Coord{kNone, kNone, 0.f, -0.25f}, along(P1, P1, 0.25f)},
        .terminalY = 0.1f,
        .hazards = {
            {Hazard::ExplosiveTNT, 1, on(P1, 0.85f, 0.3f)},
            {Hazard::CubicStone, 1, on(P1, 0.87f, 0.3f)},
            {Hazard::ExplosiveTNT, 1, on(P2, 0.15f, 0.4f)},
            {Hazard::ExplosiveTNT, 1, on(P2, 0.26f, 0.4f)},
            {Hazard::ExplosiveTNT, 1, on(P2, 0.72f, 0.4f)},
            {Hazard::ExplosiveTNT, 1, on(P3, 0.44f, 0.4f)},
            {Hazard::ExplosiveBulb, 2, on(P3, 0.87f, 0.4f)},
        },
        .decorations = {
            {"greenTree1.png", on(P1, 0.5f, 0.f), 0.7f, 2},
            {"greenTree1.png", on(P1, 0.31f, 0.2f), 0.8f, -2},
            {"woodenBoundary.png", on(P2, 0.54f, -0.25f), 0.4f, 2},
            {"greenTree1.png", {along(P3, P3, 0.22f), along(P1, P1, -0.2f)}, 0.9f, 2},
        },
        .signs = {
            {"go.png", {plusWindow(P1, 0.85f), along(P1, P1, 0.05f)}},
            {"explosiveSign.png", on(P1, 0.47f, 0.19f)},
            {"explosiveSign.png", on(P2, 0.1f, 0.15f)},
            {"explosiveSign.png", on(P3, 0.f, 0.05f)},
            {"stop.png", on(T, 0.3f, 0.2f)},
        },
        .truckExtras = {
            {TruckExtra::MineSwitch, on(P3, 0.7f, 0.5f), {}},
            {TruckExtra::Plank, on(P1, 0.82f, 0.5f), {}},
            {TruckExtra::Plank, on(P2, 0.13f, 0.5f), {}},
            {TruckExtra::Plank, on(P2, 0.24f, 0.5f), {}},
            {TruckExtra::Plank, on(P2, 0.7f, 0.5f), {}},
            {TruckExtra::Plank, on(P3, 0.42f, 0.5f), {}},
            {TruckExtra::Plank, on(P3, 0.84f, 0.5f), {}},
            {TruckExtra::Bridge, {along(P1, P1, 1.f, -0.01f), along(P1, P1, 0.12f)}, {along(P1, P1, 1.f, 0.59f), along(P2, P2, 0.22f)}},
        },
        .cargo = {
            {4, 0.09f, 0.52f},
        },
        .cameraLead = 0.2f,
        .distanceOffset = 0.2f,
        .textureStep = true,
    };
}

}  // namespace course
