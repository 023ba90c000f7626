// SPDX-License-Identifier: MIT
#pragma once
// How screens sit in the window: the reference content scale, the shapes the visible part may
// take, and helpers for screens drawn for the whole design area.

#include "engine/core/Geometry.h"

#include <functional>
#include <optional>

namespace engine {
class Director;
class Node;
}

// The content scale factor of the default 960 x 640 window, at which the levels and screens were
// laid out. Sizes the game measures in unscaled image units are taken at this factor, so that a
// level plays, and a screen looks, the same in a window of any size.
inline constexpr float kLayoutContentScale = 32.f / 15.f;

// The visible part of a screen keeps a shape between 4:3 and 12:5; a window narrower or wider
// than that shows it letterboxed. A window narrower than the design's 3:2 crops its sides; a
// wider one keeps the design's full height and shows more road to the sides, so the pedals and
// the dials stay on the ground below the road as in the design's shape. 12:5 holds the wide
// monitors whole (2560 x 1080 and 3440 x 1440 are a little wider than 21:9); much wider, a level's
// view would reach past the ground left of the crane at its start, and the truck would shrink to
// a strip in the middle of the window.
inline constexpr float kNarrowestVisibleAspect = 4.f / 3.f;
inline constexpr float kWidestVisibleAspect = 12.f / 5.f;

// The smallest window, in pixels: the design resolution at one pixel a unit.
inline constexpr int kMinimumWindowWidth = 480;
inline constexpr int kMinimumWindowHeight = 320;

namespace layout {

// The game's way of fitting the design area into a window: the shapes above, wide ones widened.
void useVisibleShapes(engine::Director& director);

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

// How high a control on the bottom edge may reach over the columns minX..maxX (a level's design
// units): just under the road and the truck there; nullopt where nothing is in the way.
using Headroom = std::function<std::optional<float>(float minX, float maxX)>;
// Stands `node` at its rest height `restY`, or lower, as far as its box must go to stay under the
// headroom of its columns. Its parent must be untransformed in the level.
void keepUnder(engine::Node* node, float restY, const Headroom& headroom);

}  // namespace layout
