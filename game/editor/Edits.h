// SPDX-License-Identifier: MIT
#pragma once
// Every change the editor makes to a course, as an edit for its history. Places are snapped to
// the layout's grid; an edit that would break the road (a handle past its neighbour, the bay
// moved, a thing off the road) says why instead.

#include "game/editor/History.h"

#include <cstddef>
#include <string>

namespace editor {

// The pit a charge is set in, as the stock courses dig it.
inline constexpr double kChargePitWidth = 10.0;
inline constexpr double kChargePitDepth = 30.5;
inline constexpr double kNarrowestPit = 4.0;
inline constexpr double kWidestPit = 200.0;
inline constexpr double kDeepestPit = 200.0;

Edit moveHandle(std::size_t index, Handle to);
Edit addHandle(Handle at);
Edit removeHandle(std::size_t index);
// A new last handle `by` units on, at the road's end height: the terminal moves with it.
Edit extendRoad(double by);
Edit addPit(Pit pit);
Edit removePit(std::size_t index);

// A charge brings its pit; a bridge's far side is its endX.
Edit place(Thing thing);
Edit moveThing(std::size_t index, double x);
Edit removeThing(std::size_t index);
// A prop's or a sign's picture.
Edit setPicture(std::size_t index, std::string image);

Edit setTitle(std::string title);
Edit setLoads(int loads);
Edit setFallLimit(int fallLimit);
Edit setTheme(std::string theme);
Edit setBackdrop(std::string backdrop, std::string hills);
Edit setSnow(bool snow);
// The loading, bay and crane of a stock course (read with readStockStart).
Edit useLoading(course::CourseFile stock);

}  // namespace editor
