// SPDX-License-Identifier: MIT
#pragma once
// The picture of a terrain piece as SVG text at the image's pixel size: soil strata following
// the surface, stones, the theme's extras, the top layer with its darker edge, a soft highlight
// and the dark outline on the surface line. The build rasterises it for the stock pieces.

#include "game/terrain/TerrainPiece.h"
#include "game/terrain/TerrainRandom.h"
#include "game/terrain/TerrainTheme.h"

#include <string>
#include <vector>

namespace terrain {

// Strata follow the surface at growing depths, thinning with depth like real soil layers: the
// lower edge of each but the last, in pixels below the surface.
std::vector<double> strataDepths(const Theme& theme);
// The lower edge of the stratum `depth` below the surface at (x, y): a gentle wave, never below
// the image.
double strataEdge(double x, double y, double depth, double imageHeight);

struct Stone {
    double x, y;      // centre, image pixels
    double rx, ry;    // radii
    double rotation;  // degrees, clockwise in the image
};
// The stones scattered below the top layer, in the order they take numbers from `random`
// (a theme of dressed stone has none).
std::vector<Stone> scatterStones(const Piece& piece, const Theme& theme, SeededRandom& random);

struct Puff {
    double x, y, r;  // a soft white disc in a cloud's body
};
// The puffs of a theme that has them, taking numbers from `random` after the stones.
std::vector<Puff> scatterPuffs(const Piece& piece, const Theme& theme, SeededRandom& random);

struct Root {
    double x, y;    // where it starts, just above the top layer's lower edge
    double length;  // how far down it reaches
    double bend;    // how far aside its curve swings
};
// The roots under a theme's top layer, taking numbers from `random` after the puffs.
std::vector<Root> scatterRoots(const Piece& piece, const Theme& theme, SeededRandom& random);

// The SVG text; the profile's theme is known (readProfile checks it).
std::string svgText(const Piece& piece);

}  // namespace terrain
