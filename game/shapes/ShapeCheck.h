// SPDX-License-Identifier: MIT
#pragma once
// Whether the bodies of a shape file can be simulated as they are written: the one rule that the
// start-up check and the shape cache share, so a body the check passes is one the cache builds.
//
// Every number must be finite and of a sane size (the bounds below): lengths (points, centres,
// radii) in the file's units, picture pixels; anchor points on the picture; densities positive;
// friction, restitution and damping not negative; a dynamic body's speed caps positive. A body
// needs a fixture, a polygon three points with area. Outlines need not be convex: the physics
// layer builds their convex hull.

#include "engine/files/Value.h"
#include "game/shapes/PhysicsShapeCache.h"

#include <string>

// Far beyond the largest picture (4096 px), still well within float precision for the physics.
inline constexpr float kMaxShapeLength = 100000.f;
// A circle one pixel across, the smallest a picture shows.
inline constexpr float kMinShapeRadius = 0.5f;
// One square pixel; three points in a line have none.
inline constexpr double kMinShapeArea = 1.0;
// The stock files stay within 0.08 to 150; a thousand times a heavy load is no load.
inline constexpr float kMaxShapeDensity = 10000.f;
inline constexpr float kMaxShapeFriction = 100.f;
// Per second: at 100 a body stops within a few frames.
inline constexpr float kMaxShapeDamping = 100.f;
// Beyond 1 every bounce adds energy.
inline constexpr float kMaxShapeRestitution = 1.f;

// What makes a body read at scale 1 unusable ("has a circle radius of -72"), or "" when every
// value is usable.
std::string shapeBodyProblem(const PhysicsShapeCache::BodyDef& def);

// The first unusable body of a shape file's contents, read as the cache reads them
// ("a shape file whose body 'wheel' has a circle radius of -72"), or "" when every body is usable.
std::string shapeFileProblem(const engine::ValueMap& root);
