// SPDX-License-Identifier: MIT
// A loose plank over a charge's shaft or a gap; laid with the course, or once the truck stands.
#include "game/hazards/Kinds.h"
#include "game/hazards/Row.h"

namespace {
constexpr hazards::RowKind kWood{"woodForBridgePhysics.plist", "woodForBridge", "woodForBridge.png", 0.3f, true};
}

const hazards::Kind hazards::kinds::Plank = hazards::rowKind<kWood>("plank", hazards::Built::Either);
