// SPDX-License-Identifier: MIT
#pragma once
// The ground of a piece as coloured triangles, for a piece whose picture is made at load: soil
// strata, stones, the top layer with its darker lower edge, a soft highlight and the dark
// outline on the surface, in the profile's theme, as the SVG picture draws them.
//
// Coordinates are image pixels with y up from the image's bottom edge (a sprite's content
// space at one pixel a unit). Every triangle is wound counter-clockwise and has area; they are
// listed in drawing order, later ones over earlier ones.

#include "game/terrain/TerrainPiece.h"
#include "game/terrain/TerrainTheme.h"

#include <vector>

namespace terrain {

struct MeshVertex {
    double x = 0.0;
    double y = 0.0;
    Rgba colour;
};

struct Mesh {
    std::vector<MeshVertex> vertices;  // a triangle list: three vertices a triangle
};

// Triangles smaller than this (square pixels) are left out: nothing a player could see.
inline constexpr double kMinTriangleArea = 1e-6;
// The highlight under the surface: white at this opacity, as the picture draws it.
inline constexpr double kHighlightOpacity = 0.35;

Mesh groundMesh(const Piece& piece);

}  // namespace terrain
