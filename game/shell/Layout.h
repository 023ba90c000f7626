// SPDX-License-Identifier: MIT
#pragma once
// How screens sit in the window: the reference content scale, the shapes the visible part may
// take, and helpers for screens drawn for the whole design area.

#include "engine/core/Geometry.h"

namespace engine {
class Node;
}

// The content scale factor of the default 960 x 640 window, at which the levels and screens were
// laid out. Sizes the game measures in unscaled image units are taken at this factor, so that a
// level plays, and a screen looks, the same in a window of any size.
inline constexpr float kLayoutContentScale = 32.f / 15.f;

// The visible part of a screen keeps a shape between 4:3 and 21:9; a window narrower or wider
// than that shows it letterboxed. Beyond them a level would show a sliver of its course, and the
// pedals and gauge would cover the rest.
inline constexpr float kNarrowestVisibleAspect = 4.f / 3.f;
inline constexpr float kWidestVisibleAspect = 21.f / 9.f;

// The smallest window, in pixels: the design resolution at one pixel a unit.
inline constexpr int kMinimumWindowWidth = 480;
inline constexpr int kMinimumWindowHeight = 320;

namespace layout {

// A layer drawn for the whole design area, scaled uniformly and centred so that all of it lies in
// the visible rectangle. Its parent must be the scene (untransformed).
void fitToVisible(engine::Node* layer, const engine::Rect& visible);
// A point of the visible rectangle at fractions of its size, in a fitted layer's own units.
engine::Vec2 visiblePoint(const engine::Node* layer, const engine::Rect& visible, float fx, float fy);
// The visible rectangle in a fitted layer's own units.
engine::Rect visibleIn(const engine::Node* layer, const engine::Rect& visible);
// Scales a backdrop of a fitted layer, centred on the design area, to cover the whole visible
// rectangle, keeping its proportions (what overflows is cut off).
void coverVisible(engine::Node* backdrop, const engine::Node* layer, const engine::Rect& visible);
// Stretches a picture over the whole visible rectangle: the splash, whose logo must not be cut
// off, for the second it shows.
void stretchOverVisible(engine::Node* picture, const engine::Node* layer, const engine::Rect& visible);

}  // namespace layout
