// SPDX-License-Identifier: MIT
// A loose wedge of stone on the road; it tips rather than rolls.
#include "game/hazards/Kinds.h"
#include "game/hazards/Row.h"

namespace {
constexpr hazards::RowKind kStone{"triangleStonePhysics.plist", "triangleStone", "triangleStone.png", 0.15f, false};
}

const hazards::Kind hazards::kinds::TriangleStone =
    hazards::rowKind<kStone>("triangleStone", hazards::Built::WithCourse);
