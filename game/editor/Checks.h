// SPDX-License-Identifier: MIT
#pragma once
// What the editor warns of while a course is drawn, each at the place it concerns. A course
// with any of these can be saved but not verified.

#include "game/editor/Layout.h"

#include <string>
#include <vector>

namespace editor {

enum class Fault {
    NeverReachesTerminal,  // a pit the truck cannot cross, a thing off the road
    UnclimbableSlope,
    TwoOnOneSpot,
    OverSizeBound,
};

struct Problem {
    Fault fault;
    double x = 0.0;  // course units: where to show it
    std::string message;
};

// A rise steeper than this over more than a wheel can step is beyond every truck's motor.
// Not measured for each truck: the steepest stock ramps stay well under it.
inline constexpr double kSteepestClimb = 1.0;
inline constexpr double kClimbableStep = 10.0;
// A pit wider than this swallows a wheel, and a deeper one keeps it.
inline constexpr double kWidestCrossablePit = 40.0;
inline constexpr double kDeepestCrossablePit = 20.0;
// Two things of one kind closer than this stand on one spot.
inline constexpr double kSameSpot = 16.0;

std::vector<Problem> check(const Layout& layout);

}  // namespace editor
