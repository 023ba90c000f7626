#include "game/courses/CourseData.h"

namespace course {

// Layout (W x H = 480 x 320; pieces at 0.5 x their pixels, the dome bridge at 0.8 x):
// P1 1000 x 200, P2 (dome) 400 x 320, P3 and P4 1500 x 328. The crane's foot is at
// 64 + 0.17 * 200 = 98; the road drops behind the truck into a loading bay at 88, so the chassis
// (54 above the road) holds its bed at 139, under the container's bottom (166.4 - 20). The charge
// on P1 (x 320, y 104) falls into a 10-wide, 30.5-deep shaft in a flat pad at 112 under the plank
// (290..350). The dome rises from 150 at both ends to 176. The crest at x 1850 and the dip into
// P4 after it unsettle a truck at full throttle: it loses the container near x 3060. The road ends
// level with the terminal's dock (57.6 + 30), whose apron takes the truck on without a gap.
CourseData level1Data() {
    return {
        .shapeFiles = {"level1Physics.plist", "domeShapeBridgePhysics.plist", "cranePhysics.plist", "terminalPhysics.plist"},
        .preloadBeforeShapes = false,
        .bridgeInInit = false,
        .logDone = false,
        .pieces = {
            {"level1-1.png", 0.5f, 0.5f, 0.2f},
            {"domeShapeBridge.png", 0.8f, 0.5f, 0.31f},
            {"level1-2.png", 0.5f, 0.5f, 0.2f},
            {"level1-3.png", 0.5f, 0.5f, 0.2f},
        },
        .gap = 0.f,
        .crane = {Coord{}, along(P1, P1, 0.17f)},
        .terminalY = 0.18f,
        .hazards = {
            {Hazard::ExplosiveTNT, 1, on(P1, 0.56f, 0.2f)},
            {Hazard::WoodForBridge, 1, on(P1, 0.53f, 0.4f)},
        },
        .decorations = {
            {"greenTree.png", on(P1, 0.68f, 0.37f), 1.f, -2},
            {"tireForShow.png", on(P1, 0.24f, -0.15f), 0.4f, 2},
            {"woodenBoundary.png", on(P3, 0.54f, 0.f), 0.4f, 2},
            {"greenTree1.png", {along(P4, P4, 0.3f), along(P1, kNone, 0.f)}, 1.f, 2},
        },
        .signs = {
            {"go.png", {plusWindow(P1, 1.f), along(P1, P1, 0.2f)}},
            {"arrow.png", {plusWindow(P1, 1.1f), along(P1, P1, 0.15f)}},
            {"arrow.png", {along(P2, P2, 1.3f), along(P1, P1, 0.37f)}},
            {"stop.png", on(T, 0.3f, 0.2f)},
        },
        .truckExtras = {},
        .cargo = {
            {0, 0.1f, 0.52f},
        },
        .cameraLead = 0.2f,
        .distanceOffset = 0.2f,
        .textureStep = false,
    };
}

}  // namespace course
