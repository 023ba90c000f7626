// SPDX-License-Identifier: MIT
// A loose cubic stone on the road, for the truck to push aside or climb.
#include "game/hazards/Kinds.h"
#include "game/hazards/Row.h"

namespace {
constexpr hazards::RowKind kStone{"cubicStonePhysics.plist", "cubicStone", "cubicStone.png", 0.15f, false};
}

const hazards::Kind hazards::kinds::CubicStone = hazards::rowKind<kStone>("cubicStone", hazards::Built::WithCourse);
