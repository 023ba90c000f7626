// SPDX-License-Identifier: MIT
#pragma once
// The static body of a terrain piece: its fixture values, and the shape file (the game's plist
// of named bodies) that holds the bodies of several pieces.

#include "game/shapes/Collision.h"
#include "game/terrain/TerrainPiece.h"

#include <string>
#include <vector>

namespace terrain {

// Every slice of the ground carries these.
struct GroundFixture {
    static constexpr double kDensity = 1.0;
    static constexpr double kRestitution = 0.0;
    static constexpr double kFriction = 1.0;
    static constexpr int kTag = collision::kTagGround;
    static constexpr int kGroup = collision::kGroupAll;
    static constexpr std::uint32_t kCategory = collision::kCategoryGround;
    static constexpr std::uint32_t kCollision = collision::kCollisionGround;
    static constexpr std::uint32_t kContactTest = collision::kContactGround;
};
// A ground body never moves, so its limits are never reached.
inline constexpr double kGroundVelocityLimit = 100000.0;

// "{x,y}" with shape-file numbers: how a shape file writes a point.
std::string shapePointText(const Point& p);

// One shape file with the body of every piece, named by the piece; an error for two pieces of
// one name (the second would silently not be the body the game finds).
struct ShapeFileText {
    std::optional<std::string> text;
    std::string error;
};
ShapeFileText shapeFileText(const std::vector<const Piece*>& pieces);

}  // namespace terrain
