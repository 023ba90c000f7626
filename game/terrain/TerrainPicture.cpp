// SPDX-License-Identifier: MIT
#include "game/terrain/TerrainPicture.h"

#include "game/terrain/TerrainFormat.h"

#include <algorithm>
#include <cmath>

namespace terrain {

namespace {

// One pebble per this many square pixels of image.
constexpr double kPixelsPerStone = 9000;
// Puffs and roots go by the piece's width, not its area as stones do: 600 pixels give 10 puffs and
// 13 roots.
constexpr double kPixelsPerPuff = 60;
constexpr double kPixelsPerRoot = 45;
// Dressed stone courses under a bridge deck, and its planks.
constexpr int kCourseHeight = 34;
// Pitch from block to block; the blocks are drawn 56 by 30, which leaves a 4-pixel joint on both
// axes.
constexpr int kBlockWidth = 60;
constexpr int kPlankPitch = 36;

std::string f1(double v) { return formatFixed(v, 1); }

std::string path(const std::vector<Point>& pts, bool close = true) {
    std::string d = "M";
    for (std::size_t i = 0; i < pts.size(); ++i) d += (i ? " L" : "") + f1(pts[i].x) + "," + f1(pts[i].y);
    return close ? d + " Z" : d;
}

std::string str(std::string_view s) { return std::string(s); }

// Image y grows downwards, so a positive dy moves the line into the ground.
std::vector<Point> shifted(const std::vector<Point>& pts, double dy) {
    std::vector<Point> out;
    out.reserve(pts.size());
    for (const Point& p : pts) out.push_back({p.x, p.y + dy});
    return out;
}

}  // namespace

// Adds up steps of 40, 70, 100 and so on from 0.8 of the band: a band of 50 with four strata gives
// 80, 150 and 250. The last stratum gets no entry, so callers add its lower edge themselves.
std::vector<double> strataDepths(const Theme& theme) {
    constexpr double kFirstBelowBand = 0.8;
    double depth = theme.band * kFirstBelowBand;
    std::vector<double> depths;
    for (std::size_t i = 0; i + 1 < theme.strata.size(); ++i) {
        depth += 40 + 30 * static_cast<int>(i);
        depths.push_back(depth);
    }
    return depths;
}

// The wave swings 6 pixels either way and repeats about every 609 pixels. Depth also shifts its
// phase, so neighbouring edges don't run parallel.
double strataEdge(double x, double y, double depth, double imageHeight) {
    return std::min(imageHeight, y + depth + 6 * std::sin(x / 97.0 + depth));
}

std::vector<Stone> scatterStones(const Piece& piece, const Theme& theme, SeededRandom& random) {
    const double w = piece.width(), h = piece.height();
    // An upper limit, as the loop drops stones that don't fit: 1200 by 600 pixels give 80 tries.
    // With masonry no numbers are taken from random.
    const int count = theme.masonry ? 0 : static_cast<int>(w * h / kPixelsPerStone);
    std::vector<Stone> stones;
    for (int n = 0; n < count; ++n) {
        const double x = random.uniform(0, w);
        const double top = heightAt(piece.surface(), x) + theme.band + 10;
        // Leaves more than 6 pixels of range for the centre's height below. A skipped stone has
        // used up one random number, so moving this test or the draws changes every later stone,
        // puff and root.
        if (top >= h - 10) continue;
        Stone s{};
        s.x = x;
        s.y = random.uniform(top, h - 4);
        s.rx = random.uniform(5, 17);
        s.ry = s.rx * random.uniform(0.5, 0.85);
        s.rotation = random.uniform(-30, 30);
        stones.push_back(s);
    }
    return stones;
}

std::vector<Puff> scatterPuffs(const Piece& piece, const Theme& theme, SeededRandom& random) {
    std::vector<Puff> puffs;
    if (!theme.puffs) return puffs;
    for (int n = 0; n < static_cast<int>(piece.width() / kPixelsPerPuff); ++n) {
        Puff puff{};
        puff.x = random.uniform(0, piece.width());
        // Drawn after x, because the upper limit follows the surface at that x.
        puff.y = random.uniform(heightAt(piece.surface(), puff.x) + 60, piece.height());
        puff.r = random.uniform(18, 42);
        puffs.push_back(puff);
    }
    return puffs;
}

std::vector<Root> scatterRoots(const Piece& piece, const Theme& theme, SeededRandom& random) {
    std::vector<Root> roots;
    if (!theme.roots) return roots;
    for (int n = 0; n < static_cast<int>(piece.width() / kPixelsPerRoot); ++n) {
        Root root{};
        root.x = random.uniform(0, piece.width());
        // Starts 2 pixels inside the band, so the top layer painted later covers the root's blunt
        // beginning.
        root.y = heightAt(piece.surface(), root.x) + theme.band - 2;
        root.length = random.uniform(18, 46);
        root.bend = random.uniform(-14, 14);
        roots.push_back(root);
    }
    return roots;
}

// Elements are painted in the order they are pushed, later ones over earlier ones. One generator
// is passed through stones, puffs and roots in turn, so that order fixes the picture too.
std::string svgText(const Piece& piece) {
    const Theme& th = *findTheme(piece.profile().theme);
    const double w = piece.width(), h = piece.height();
    const std::vector<Point>& surf = piece.surface();
    SeededRandom rng(piece.name());  // seeded: the same picture on every build
    std::vector<Point> ground = surf;
    // The surface runs left to right, so the bottom right corner must come before the left one for
    // the outline not to cross itself.
    ground.push_back({w, h});
    ground.push_back({0, h});
    std::vector<std::string> out;
    out.push_back("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + formatG(w) + "\" height=\"" + formatG(h) +
                  "\" viewBox=\"0 0 " + formatG(w) + " " + formatG(h) + "\">");
    // Everything up to the closing g is cut to the ground shape, so strokes centred on the surface
    // show only their lower half.
    out.push_back("<defs><clipPath id=\"g\"><path d=\"" + path(ground) + "\"/></clipPath></defs>");
    out.push_back("<path d=\"" + path(ground) + "\" fill=\"" + str(th.strata.back()) + "\"/>");
    out.push_back("<g clip-path=\"url(#g)\">");

    std::vector<double> depths = strataDepths(th);
    // Gives the last stratum a depth as well, so that depths has one entry for each stratum.
    depths.push_back(h);
    std::vector<Point> prev;
    for (std::size_t i = 0; i < th.strata.size(); ++i) {
        std::vector<Point> lower;
        for (const Point& p : surf) lower.push_back({p.x, strataEdge(p.x, p.y, depths[i], h)});
        // Each band's upper edge is the previous band's lower edge, so no gap opens between them;
        // the first starts 2 pixels above the surface. The lower edge is added in reverse to close
        // the loop.
        std::vector<Point> band = prev.empty() ? shifted(surf, -2) : prev;
        band.insert(band.end(), lower.rbegin(), lower.rend());
        out.push_back("<path d=\"" + path(band) + "\" fill=\"" + str(th.strata[i]) + "\"/>");
        prev = std::move(lower);
    }
    if (th.masonry) {
        for (int row = 0; row < static_cast<int>(h); row += kCourseHeight) {
            // Every other course moves by half a block: row 0 starts at -30, row 34 at -60.
            // Starting left of the image keeps the shifted courses whole at the edge.
            const int off = (row / kCourseHeight) % 2 ? 0 : kBlockWidth / 2;
            for (int col = -kBlockWidth + off; col < static_cast<int>(w) + kBlockWidth; col += kBlockWidth)
                out.push_back("<rect x=\"" + std::to_string(col + 2) + "\" y=\"" + std::to_string(row + 2) +
                              "\" width=\"56\" height=\"30\" rx=\"4\" fill=\"" + str(th.stone) + "\" stroke=\"" +
                              str(th.stoneShade) + "\" stroke-width=\"3\" opacity=\"0.55\"/>");
        }
    }
    for (const Stone& s : scatterStones(piece, th, rng)) {
        out.push_back("<ellipse cx=\"" + f1(s.x) + "\" cy=\"" + f1(s.y) + "\" rx=\"" + f1(s.rx) + "\" ry=\"" +
                      f1(s.ry) + "\" transform=\"rotate(" + formatFixed(s.rotation, 0) + " " + f1(s.x) + " " + f1(s.y) +
                      ")\" fill=\"" + str(th.stone) + "\" stroke=\"" + str(th.stoneShade) +
                      "\" stroke-width=\"2.5\"/>");
        // A glint up and left of the centre, which doesn't turn with the stone: radii 10 and 6 put
        // it 3 left and 2.1 up.
        out.push_back("<ellipse cx=\"" + f1(s.x - s.rx * 0.3) + "\" cy=\"" + f1(s.y - s.ry * 0.35) + "\" rx=\"" +
                      f1(s.rx * 0.35) + "\" ry=\"" + f1(s.ry * 0.25) + "\" fill=\"#ffffff\" opacity=\"0.35\"/>");
    }
    for (const Puff& p : scatterPuffs(piece, th, rng))
        out.push_back("<circle cx=\"" + f1(p.x) + "\" cy=\"" + f1(p.y) + "\" r=\"" + f1(p.r) +
                      "\" fill=\"#ffffff\" opacity=\"0.6\"/>");
    // The curve's numbers are relative to the root's start: bend 10 and length 40 pull it towards
    // (10, 20) and end it at (4, 40).
    for (const Root& r : scatterRoots(piece, th, rng))
        out.push_back("<path d=\"M" + f1(r.x) + "," + f1(r.y) + " q" + f1(r.bend) + "," + f1(r.length * 0.5) + " " +
                      f1(r.bend * 0.4) + "," + f1(r.length) +
                      "\" fill=\"none\" stroke=\"#5a3a1c\" stroke-width=\"3\" stroke-linecap=\"round\" "
                      "opacity=\"0.8\"/>");
    if (th.furrows) {
        for (int d : {th.band + 10, th.band + 22})
            out.push_back("<path d=\"" + path(shifted(surf, d), false) +
                          "\" fill=\"none\" stroke=\"#4f311a\" stroke-width=\"4\" stroke-dasharray=\"30 14\" "
                          "opacity=\"0.7\"/>");
    }
    // The top layer: a thick band along the surface with a darker lower edge.
    out.push_back("<path d=\"" + path(surf, false) + "\" fill=\"none\" stroke=\"" + str(th.shade) +
                  "\" stroke-width=\"" + std::to_string(2 * th.band + 10) + "\" stroke-linejoin=\"round\"/>");
    // Painted over the wider shade stroke. With a band of 20 the clip leaves 25 pixels of shade
    // and 20 of top, so a 5-pixel dark rim shows.
    out.push_back("<path d=\"" + path(surf, false) + "\" fill=\"none\" stroke=\"" + str(th.top) + "\" stroke-width=\"" +
                  std::to_string(2 * th.band) + "\" stroke-linejoin=\"round\"/>");
    if (th.planks) {
        for (int x = 0; x < static_cast<int>(w); x += kPlankPitch) {
            // Measured at the plank's middle: it starts at x + 1 and is 34 wide.
            const double y = heightAt(surf, x + 18);
            out.push_back("<rect x=\"" + std::to_string(x + 1) + "\" y=\"" + f1(y) + "\" width=\"34\" height=\"" +
                          std::to_string(th.band - 2) + "\" fill=\"" + str(th.top) + "\" stroke=\"" + str(th.shade) +
                          "\" stroke-width=\"3\"/>");
        }
    }
    // The clip ends here so that the outline keeps its full width, half of it above the surface.
    out.push_back("</g>");
    // Soft highlight just under the surface, then the dark outline on the surface line.
    out.push_back("<path d=\"" + path(shifted(surf, 5), false) +
                  "\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"3\" opacity=\"0.35\"/>");
    out.push_back("<path d=\"" + path(surf, false) + "\" fill=\"none\" stroke=\"" + str(kOutlineColour) +
                  "\" stroke-width=\"7\" stroke-linejoin=\"round\" stroke-linecap=\"round\"/>");
    out.push_back("</svg>");
    std::string text;
    for (std::size_t i = 0; i < out.size(); ++i) text += (i ? "\n" : "") + out[i];
    return text + "\n";
}

}  // namespace terrain
