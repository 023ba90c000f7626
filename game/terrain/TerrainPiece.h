// SPDX-License-Identifier: MIT
#pragma once
// A profile turned into pixels: the sampled surface (image pixels, y down) and the convex body
// slices under it. The picture, the shape file and the made-at-load ground all come from this,
// so the ground the player sees is the ground the wheels touch.
//
// The arithmetic follows the order the stock pieces were first made in, operation for
// operation, so the shape files come out the same to the last bit.

#include "game/terrain/TerrainProfile.h"

#include <optional>
#include <string>
#include <vector>

namespace terrain {

using Polygon = std::vector<Point>;

struct PieceMake;

class Piece {
public:
    // Samples, eases and carves the surface and cuts the slices; an error when the surface
    // leaves the image or does not span it.
    static PieceMake make(Profile profile);

    const Profile& profile() const { return profile_; }
    const std::string& name() const { return profile_.name; }
    double width() const { return profile_.width; }
    double height() const { return profile_.height; }

    // The outline of the ground, image pixels with y down, x rising (a pit's walls repeat x).
    const std::vector<Point>& surface() const { return surface_; }
    // Convex body polygons, one trapezoid per surface segment down to the image bottom, in
    // pixels relative to the anchor point with y up, wound counter-clockwise.
    const std::vector<Polygon>& slices() const { return slices_; }

    // Course height of the surface at x design units from the left edge.
    double surfaceHeight(double xUnits) const;
    // Design units (x from the left edge, y a course height) to image pixels (y down).
    Point toPixels(double x, double y) const;
    // Image pixels (y down) to pixels relative to the anchor point (y up).
    Point toAnchorSpace(double x, double y) const;

private:
    explicit Piece(Profile profile) : profile_(std::move(profile)) {}
    std::optional<std::string> sample();
    std::vector<Point> carve(std::vector<Point> pts) const;
    std::optional<std::string> cutSlices();

    Profile profile_;
    std::vector<Point> surface_;
    std::vector<Polygon> slices_;
};

struct PieceMake {
    std::optional<Piece> piece;
    std::string error;  // when piece is empty
};

// Height of a polyline at x: linear between its points, its end heights beyond them.
double heightAt(const std::vector<Point>& pts, double x);

// A y-up polygon checked as convex and wound counter-clockwise (reversed when it was not);
// an error naming `what` when it has too few or too many vertices, no area, or a dent.
struct ConvexCheck {
    std::optional<Polygon> polygon;
    std::string error;
};
inline constexpr std::size_t kMaxPolygonVertices = 8;
ConvexCheck convexCounterClockwise(Polygon pts, const std::string& what);

}  // namespace terrain
