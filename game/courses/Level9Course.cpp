#include "game/courses/CourseData.h"

namespace course {

// Layout: P1 1200 x 200, P2 and P3 860 x 240. Crane foot 80 in a notch of its own width, so the
// road runs level with the footing's top up to it and leaves no pocket to back into; bay 92 (bed
// at road + 51 under the crates' 158.3). Each charge spawns 0.1 of its piece's height above three
// stones: the road runs 9 under the stones and the pit is 32 deep, so a stone drops in first and
// the charge lands on it within a wheel's reach. The mine switch falls onto a pad at 102, the
// bulbs onto a pad at 120.
CourseData level9Data() {
    return {
        .shapeFiles = {"level9Physics.plist", "cranePhysics.plist", "terminalPhysics.plist"},
        .preloadBeforeShapes = true,
        .bridgeInInit = false,
        .logDone = true,
        .pieces = {
            {"level9-1.png", 0.5f, 0.5f, 0.2f},
            {"level9-2.png", 0.5f, 0.5f, 0.2f},
            {"level9-3.png", 0.5f, 0.5f, 0.2f},
        },
        .gap = 0.f,
        .crane = {Coord{kNone, kNone, 0.f, -0.25f}, plusWindow(P1, 0.05f)},
        .terminalY = 0.09f,
        .hazards = {
            {Hazard::CubicStone, 3, on(P1, 0.76f, 0.3f)},
            {Hazard::ExplosiveTNT, 1, on(P1, 0.76f, 0.4f)},
            {Hazard::CubicStone, 3, on(P2, 0.35f, 0.3f)},
            {Hazard::ExplosiveTNT, 1, on(P2, 0.35f, 0.4f)},
            {Hazard::CubicStone, 3, on(P3, 0.18f, 0.3f)},
            {Hazard::ExplosiveTNT, 1, on(P3, 0.18f, 0.4f)},
            {Hazard::ExplosiveBulb, 2, on(P3, 0.74f, 0.5f)},
        },
        .decorations = {},
        .signs = {
            {"go.png", {plusWindow(P1, 0.85f), along(P1, P1, 0.05f)}},
            {"explosiveSign.png", on(P1, 0.47f, 0.4f)},
            {"explosiveSign.png", on(P2, 0.1f, 0.15f)},
            {"explosiveSign.png", on(P3, 0.f, 0.05f)},
            {"stop.png", on(T, 0.3f, 0.2f)},
        },
        .truckExtras = {
            {TruckExtra::MineSwitch, on(P3, 0.57f, 0.2f), {}},
            {TruckExtra::Plank, on(P1, 0.735f, 0.5f), {}},
            {TruckExtra::Plank, on(P2, 0.315f, 0.5f), {}},
            {TruckExtra::Plank, on(P3, 0.145f, 0.5f), {}},
            {TruckExtra::Plank, on(P3, 0.72f, 0.5f), {}},
        },
        .cargo = {
            {5, 0.09f, 0.52f},
            {3, 0.1f, 0.56f},
        },
        .cameraLead = 0.2f,
        .distanceOffset = 0.2f,
        .textureStep = true,
    };
}

}  // namespace course
