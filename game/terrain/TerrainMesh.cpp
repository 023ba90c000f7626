// SPDX-License-Identifier: MIT
#include "game/terrain/TerrainMesh.h"

#include "game/terrain/TerrainPicture.h"
#include "game/terrain/TerrainRandom.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace terrain {

namespace {

// A band's lower edge drops further under a slope, as a stroke across it would; past this
// steepness it stops thickening (a pit's wall shows none).
constexpr double kMostSlopeThickening = 3.0;
// The shade shows this far below the top layer's own band, as the picture's wider stroke does.
constexpr double kShadeBelowBand = 5.0;
// The highlight's centre and width below the surface.
constexpr double kHighlightDepth = 5.0;
constexpr double kHighlightWidth = 3.0;
// Rim points of a disc or an ellipse.
constexpr int kRoundSegments = 12;
// The stone's shaded rim around it, as the picture's stroke.
constexpr double kStoneRim = 1.25;
constexpr double kPuffOpacity = 0.6;
constexpr double kRootWidth = 3.0;
// Far enough from a pit's wall to be beside it rather than on it.
constexpr double kOffTheWall = 1e-3;
constexpr double kRootOpacity = 0.8;
constexpr std::string_view kRootColour = "#5a3a1c";
// Straight pieces a root's curve is drawn with.
constexpr int kRootSegments = 6;

Rgba withOpacity(Rgba c, double opacity) {
    c.a = static_cast<std::uint8_t>(std::lround(255 * opacity));
    return c;
}

class MeshBuilder {
public:
    explicit MeshBuilder(Mesh& mesh) : mesh_(mesh) {}

    // a, b, c counter-clockwise; left out when it has no area.
    void triangle(Point a, Point b, Point c, Rgba colour) {
        const double area = 0.5 * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
        if (area < kMinTriangleArea) return;
        for (const Point& p : {a, b, c}) mesh_.vertices.push_back({p.x, p.y, colour});
    }

    // The strip between two curves over the same x (top above bottom), column by column.
    void strip(const std::vector<Point>& top, const std::vector<Point>& bottom, Rgba colour) {
        for (std::size_t i = 0; i + 1 < top.size(); ++i) {
            if (top[i + 1].x - top[i].x < kMinTriangleArea) continue;  // a pit's wall
            triangle(bottom[i], bottom[i + 1], top[i + 1], colour);
            triangle(bottom[i], top[i + 1], top[i], colour);
        }
    }

    // A convex outline around `centre`, its points counter-clockwise.
    void fan(Point centre, const std::vector<Point>& rim, Rgba colour) {
        for (std::size_t i = 0; i < rim.size(); ++i) triangle(centre, rim[i], rim[(i + 1) % rim.size()], colour);
    }

    // A line of `width` from a to b.
    void segment(Point a, Point b, double width, Rgba colour) {
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (length <= 0) return;
        const double nx = -(b.y - a.y) / length * width / 2, ny = (b.x - a.x) / length * width / 2;
        const Point a0{a.x - nx, a.y - ny}, b0{b.x - nx, b.y - ny}, b1{b.x + nx, b.y + ny}, a1{a.x + nx, a.y + ny};
        triangle(a0, b0, b1, colour);
        triangle(a0, b1, a1, colour);
    }

private:
    Mesh& mesh_;
};

std::vector<Point> ellipse(Point centre, double rx, double ry, double radiansCounterClockwise) {
    const double c = std::cos(radiansCounterClockwise), s = std::sin(radiansCounterClockwise);
    std::vector<Point> rim;
    for (int k = 0; k < kRoundSegments; ++k) {
        const double t = 2 * std::numbers::pi * k / kRoundSegments;
        const double x = rx * std::cos(t), y = ry * std::sin(t);
        rim.push_back({centre.x + c * x - s * y, centre.y + s * x + c * y});
    }
    return rim;
}

// Keeps what scatters under the ground inside the image.
std::vector<Point> aboveBottom(std::vector<Point> pts) {
    for (Point& p : pts) p.y = std::max(0.0, p.y);
    return pts;
}

// How much thicker a band under the surface looks at each point than on the flat: the mean over
// the segments that meet there (upright ones left out).
std::vector<double> slopeThickening(const std::vector<Point>& surface) {
    const auto stretch = [&](std::size_t j, double& sum, int& runs) {
        const double dx = surface[j + 1].x - surface[j].x;
        if (dx < kMinTriangleArea) return;
        const double slope = (surface[j + 1].y - surface[j].y) / dx;
        sum += std::sqrt(1 + slope * slope);
        ++runs;
    };
    std::vector<double> out(surface.size(), 1.0);
    for (std::size_t i = 0; i < surface.size(); ++i) {
        double sum = 0.0;
        int runs = 0;
        if (i > 0) stretch(i - 1, sum, runs);
        if (i + 1 < surface.size()) stretch(i, sum, runs);
        if (runs) out[i] = std::min(kMostSlopeThickening, sum / runs);
    }
    return out;
}

// The lowest the road comes over [x0, x1], in pixels up from the bottom edge.
double lowestRoad(const std::vector<Point>& surface, double x0, double x1) {
    double low = std::min(heightAt(surface, x0), heightAt(surface, x1));
    for (const Point& p : surface)
        if (p.x >= x0 && p.x <= x1) low = std::min(low, p.y);
    return low;
}

// Whether a round thing of `radius` at `centre` lies wholly under the road: the picture clips
// what pokes out under a steep rise, the mesh leaves it out.
bool underRoad(const std::vector<Point>& surface, Point centre, double radius) {
    return centre.y + radius <= lowestRoad(surface, centre.x - radius, centre.x + radius);
}

// The top of a pit's wall at x (image pixels, y down): the highest surface point there.
double rimAt(const std::vector<Point>& surface, double x) {
    constexpr double kOnTheWall = 1e-9;
    double rim = heightAt(surface, x);
    for (const Point& p : surface)
        if (std::abs(p.x - x) < kOnTheWall) rim = std::min(rim, p.y);
    return rim;
}

// The surface (image pixels, y down) with each pit's floor and walls put back on the straight
// line between its rims.
std::vector<Point> withoutPits(const Piece& piece) {
    std::vector<Point> out = piece.surface();
    for (const Pit& pit : piece.profile().pits) {
        const double scale = piece.profile().scale;
        const double x0 = (pit.centre - pit.width / 2) / scale, x1 = (pit.centre + pit.width / 2) / scale;
        const double y0 = rimAt(piece.surface(), x0), y1 = rimAt(piece.surface(), x1);
        for (Point& p : out)
            if (p.x >= x0 && p.x <= x1) p.y = y0 + (y1 - y0) * (p.x - x0) / (x1 - x0);
    }
    return out;
}

// The layer of `thickness` along a pit's upright walls, on the ground's side of each and down
// past the floor by as much, so the top layer wraps the pit as it does the road.
void wallBands(MeshBuilder& out, const std::vector<Point>& surface, double thickness, Rgba colour) {
    for (std::size_t i = 0; i + 1 < surface.size(); ++i) {
        const Point& a = surface[i];
        const Point& b = surface[i + 1];
        if (b.x - a.x >= kMinTriangleArea || a.y == b.y) continue;
        const double floor = std::min(a.y, b.y) - thickness;
        // Down a wall the ground stands on its left; up one, on its right.
        const double x0 = b.y < a.y ? a.x - thickness : a.x, x1 = x0 + thickness;
        // The road beside the wall, not the wall's own foot.
        const double beside = b.y < a.y ? lowestRoad(surface, x0, x1 - kOffTheWall)
                                        : lowestRoad(surface, x0 + kOffTheWall, x1);
        const double top = std::min(std::max(a.y, b.y), beside);
        if (top <= floor) continue;
        out.triangle({x0, floor}, {x1, floor}, {x1, top}, colour);
        out.triangle({x0, floor}, {x1, top}, {x0, top}, colour);
    }
}

}  // namespace

Mesh groundMesh(const Piece& piece) {
    const Theme& theme = *findTheme(piece.profile().theme);
    const double h = piece.height();
    // The surface with y up from the bottom edge.
    std::vector<Point> surface;
    for (const Point& p : piece.surface()) surface.push_back({p.x, h - p.y});
    const std::vector<double> thick = slopeThickening(surface);
    const auto below = [&](double depth, bool slanted) {
        std::vector<Point> out;
        for (std::size_t i = 0; i < surface.size(); ++i)
            out.push_back({surface[i].x, std::max(0.0, surface[i].y - depth * (slanted ? thick[i] : 1.0))});
        return out;
    };

    Mesh mesh;
    MeshBuilder out(mesh);

    // Soil strata down to the bottom edge, each following the surface at its depth; under a pit
    // they run on from rim to rim, as the ground was before it was dug.
    const std::vector<Point> undug = withoutPits(piece);
    std::vector<double> depths = strataDepths(theme);
    std::vector<Point> upper = surface;
    for (std::size_t i = 0; i < theme.strata.size(); ++i) {
        std::vector<Point> lower;
        const bool last = i + 1 == theme.strata.size();
        for (std::size_t k = 0; k < undug.size(); ++k) {
            const double edge = last ? 0.0 : h - strataEdge(undug[k].x, undug[k].y, depths[i], h);
            lower.push_back({undug[k].x, std::min(edge, surface[k].y)});
        }
        out.strip(upper, lower, colourFromHex(theme.strata[i]));
        upper = std::move(lower);
    }

    // The picture's stones and puffs, from the same numbers in the same order.
    SeededRandom random(piece.name());
    const Rgba stone = colourFromHex(theme.stone), stoneShade = colourFromHex(theme.stoneShade);
    const Rgba white = colourFromHex("#ffffff");
    for (const Stone& s : scatterStones(piece, theme, random)) {
        const Point centre{s.x, h - s.y};
        if (!underRoad(surface, centre, std::max(s.rx, s.ry) + kStoneRim)) continue;
        const double turn = -s.rotation * std::numbers::pi / 180;  // clockwise in the image
        out.fan(centre, aboveBottom(ellipse(centre, s.rx + kStoneRim, s.ry + kStoneRim, turn)), stoneShade);
        out.fan(centre, aboveBottom(ellipse(centre, s.rx - kStoneRim, s.ry - kStoneRim, turn)), stone);
        const Point glint{centre.x - s.rx * 0.3, centre.y + s.ry * 0.35};
        out.fan(glint, aboveBottom(ellipse(glint, s.rx * 0.35, s.ry * 0.25, 0)), withOpacity(white, kHighlightOpacity));
    }
    for (const Puff& p : scatterPuffs(piece, theme, random)) {
        const Point centre{p.x, h - p.y};
        if (!underRoad(surface, centre, p.r)) continue;
        out.fan(centre, aboveBottom(ellipse(centre, p.r, p.r, 0)), withOpacity(white, kPuffOpacity));
    }
    const Rgba rootColour = withOpacity(colourFromHex(kRootColour), kRootOpacity);
    for (const Root& r : scatterRoots(piece, theme, random)) {
        const double x = r.x, y = h - r.y;
        if (y > lowestRoad(surface, x - std::abs(r.bend), x + std::abs(r.bend))) continue;  // by a pit
        // The picture's quadratic curve down from (x, y), bending aside by `bend`.
        Point last{x, y};
        for (int k = 1; k <= kRootSegments; ++k) {
            const double t = static_cast<double>(k) / kRootSegments;
            const Point next{x + 2 * (1 - t) * t * r.bend + t * t * r.bend * 0.4,
                             y - (2 * (1 - t) * t * r.length * 0.5 + t * t * r.length)};
            out.segment(last, next, kRootWidth, rootColour);
            last = next;
        }
    }

    // The top layer and its darker lower edge, thicker under a slope as a stroke would be, and
    // down the walls of a pit.
    out.strip(surface, below(theme.band + kShadeBelowBand, true), colourFromHex(theme.shade));
    wallBands(out, surface, theme.band + kShadeBelowBand, colourFromHex(theme.shade));
    out.strip(surface, below(theme.band, true), colourFromHex(theme.top));
    wallBands(out, surface, theme.band, colourFromHex(theme.top));
    out.strip(below(kHighlightDepth - kHighlightWidth / 2, false), below(kHighlightDepth + kHighlightWidth / 2, false),
              withOpacity(white, kHighlightOpacity));

    // The dark outline along the surface line, pits' walls too, with round joins.
    const Rgba outline = colourFromHex(kOutlineColour);
    for (std::size_t i = 0; i + 1 < surface.size(); ++i)
        out.segment(surface[i], surface[i + 1], kOutlineWidthPx, outline);
    for (std::size_t i = 1; i + 1 < surface.size(); ++i)
        out.fan(surface[i], ellipse(surface[i], kOutlineWidthPx / 2, kOutlineWidthPx / 2, 0), outline);
    return mesh;
}

}  // namespace terrain
