// SPDX-License-Identifier: MIT
#pragma once
// The list of hazard kinds (Kinds.inc), looked up by the name a course file uses.

#include "game/hazards/Hazard.h"

#include <span>
#include <string_view>

namespace hazards {

namespace kinds {
#define HAZARD(Name) extern const Kind Name;
#include "game/hazards/Kinds.inc"
#undef HAZARD
}  // namespace kinds

// Every kind, in the list's order.
std::span<const Kind* const> all();
// The kind a course file calls `name`; nullptr for none.
const Kind* find(std::string_view name);
// Runs every kind's contact rule on a contact that has just begun, in the list's order.
void contactBegan(const Contact& contact, LevelState& level);

}  // namespace hazards
