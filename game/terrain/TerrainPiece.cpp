// SPDX-License-Identifier: MIT
#include "game/terrain/TerrainPiece.h"

#include "game/terrain/TerrainFormat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace terrain {

namespace {

// Below this a run of x is no run at all: a pit's upright wall.
constexpr double kSameX = 1e-6;
// Points closer than this in both axes are one point.
constexpr double kSamePoint = 1e-9;

// The C library's pow, not the compiler's folding of it into a product: the first makers of
// the stock pieces squared through pow, and a last bit decides whether the files match.
double squareByPow(double v) {
    static volatile double two = 2.0;
    return std::pow(v, two);
}

double smoothstep(double u) { return u * u * (3 - 2 * u); }

double fadeOut(double u) { return 1.0 - smoothstep(u); }

// Fritsch-Carlson: a smooth road that never overshoots its control points, so a flat bay
// stays flat and a crest is never higher than drawn.
std::vector<double> monotoneSlopes(const std::vector<double>& xs, const std::vector<double>& ys) {
    const std::size_t n = xs.size();
    std::vector<double> d(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) d[i] = (ys[i + 1] - ys[i]) / (xs[i + 1] - xs[i]);
    std::vector<double> m(n, 0.0);
    m[0] = d[0];
    m[n - 1] = d[n - 2];
    for (std::size_t i = 1; i + 1 < n; ++i) {
        if (d[i - 1] * d[i] <= 0) {
            m[i] = 0.0;
        } else {
            const double w1 = 2 * (xs[i + 1] - xs[i]) + (xs[i] - xs[i - 1]);
            const double w2 = (xs[i + 1] - xs[i]) + 2 * (xs[i] - xs[i - 1]);
            m[i] = (w1 + w2) / (w1 / d[i - 1] + w2 / d[i]);
        }
    }
    return m;
}

double hermite(const std::vector<double>& xs, const std::vector<double>& ys, const std::vector<double>& m,
               std::size_t i, double t) {
    const double h = xs[i + 1] - xs[i];
    const double t2 = t * t, t3 = t * t * t;
    return (2 * t3 - 3 * t2 + 1) * ys[i] + (t3 - 2 * t2 + t) * h * m[i] + (-2 * t3 + 3 * t2) * ys[i + 1] +
           (t3 - t2) * h * m[i + 1];
}

// Gaussian-weighted mean of the road height over x, sigma in pixels. Both ends keep their
// height and slope (pieces join there): the easing fades out over the last 2 sigma.
std::vector<Point> ease(const std::vector<Point>& pts, double sigma) {
    if (sigma <= 0 || pts.size() < 3) return pts;
    const double xFirst = pts.front().x, xLast = pts.back().x;
    const double reach = 3 * sigma;
    std::vector<Point> out;
    out.reserve(pts.size());
    for (const Point& p : pts) {
        const double edge = std::min(p.x - xFirst, xLast - p.x);
        const double blend = std::min(1.0, edge / (2 * sigma));
        if (blend <= 0) {
            out.push_back(p);
            continue;
        }
        double num = 0.0, den = 0.0;
        for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
            const Point& a = pts[k];
            const Point& b = pts[k + 1];
            if (b.x < p.x - reach || a.x > p.x + reach) continue;
            // each segment's height at its midpoint, weighted by its length
            const double mid = 0.5 * (a.x + b.x);
            const double w = (b.x - a.x) * std::exp(-0.5 * squareByPow((mid - p.x) / sigma));
            num += w * 0.5 * (a.y + b.y);
            den += w;
        }
        const double eased = den > 0 ? num / den : p.y;
        out.push_back({p.x, p.y + smoothstep(blend) * (eased - p.y)});
    }
    return out;
}

struct Span {
    double x0, x1, fade;  // pixels
};

// The eased road, put back onto the drawn one inside each kept span: where a crane, a sign or a
// pad must stand at its drawn height. Outside a span the difference carries on along its own
// slope and fades out over `fade`, so the road stays smooth (C1) and a drawn corner beyond the
// span is never brought back. A span with x0 == x1 pins one height.
std::vector<Point> keep(const std::vector<Point>& drawn, const std::vector<Point>& eased,
                        const std::vector<Span>& spans) {
    if (spans.empty()) return eased;
    std::vector<Point> out = eased;
    for (std::size_t i = 0; i < out.size(); ++i) out[i].x = drawn[i].x;
    std::vector<Point> curve(drawn.size());
    for (const Span& s : spans) {
        for (std::size_t i = 0; i < drawn.size(); ++i) curve[i] = {drawn[i].x, drawn[i].y - out[i].y};
        const double d0 = heightAt(curve, s.x0), d1 = heightAt(curve, s.x1);
        double s0 = 0.0, s1 = 0.0;  // a pin: the eased slope stays
        if (s.x1 > s.x0) {
            const double h = std::min(kSamplePx, s.x1 - s.x0);
            s0 = (heightAt(curve, s.x0 + h) - d0) / h;
            s1 = (d1 - heightAt(curve, s.x1 - h)) / h;
        }
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double x = out[i].x;
            if (s.x0 <= x && x <= s.x1) {
                out[i].y += curve[i].y;
            } else if (s.x1 < x && x < s.x1 + s.fade) {
                const double t = x - s.x1;
                out[i].y += (d1 + s1 * t) * fadeOut(t / s.fade);
            } else if (s.x0 - s.fade < x && x < s.x0) {
                const double t = s.x0 - x;
                out[i].y += (d0 - s0 * t) * fadeOut(t / s.fade);
            }
        }
    }
    return out;
}

std::vector<Point> dedupe(const std::vector<Point>& pts) {
    std::vector<Point> out;
    for (const Point& p : pts) {
        if (out.empty() || std::abs(p.x - out.back().x) > kSamePoint || std::abs(p.y - out.back().y) > kSamePoint)
            out.push_back(p);
    }
    return out;
}

std::string pointText(const Point& p) {
    std::string out(1, '(');
    out += formatG(p.x);
    out += ", ";
    out += formatG(p.y);
    return out += ')';
}

}  // namespace

double heightAt(const std::vector<Point>& pts, double x) {
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const Point& a = pts[i];
        const Point& b = pts[i + 1];
        if (a.x <= x && x <= b.x && b.x > a.x) return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
    }
    if (pts.empty()) return 0.0;
    return x < pts.front().x ? pts.front().y : pts.back().y;
}

PieceMake Piece::make(Profile profile) {
    PieceMake made;
    Piece piece(std::move(profile));
    if (auto error = piece.sample()) {
        made.error = *error;
        return made;
    }
    for (const Point& p : piece.surface_) {
        if (!(0.0 <= p.y && p.y <= piece.height() - kMinDepthPx)) {
            made.error = piece.name() + ": surface leaves the image at x = " + formatG(p.x) +
                         " px (y = " + formatG(p.y) + ")";
            return made;
        }
    }
    if (auto error = piece.cutSlices()) {
        made.error = *error;
        return made;
    }
    made.piece = std::move(piece);
    return made;
}

Point Piece::toPixels(double x, double y) const {
    const double up = (y - profile_.base) / profile_.scale;
    return {x / profile_.scale, profile_.height * (1.0 - profile_.anchorY) - up};
}

Point Piece::toAnchorSpace(double x, double y) const {
    return {x - profile_.anchorX * profile_.width, (profile_.height - y) - profile_.anchorY * profile_.height};
}

std::optional<std::string> Piece::sample() {
    const double scale = profile_.scale;
    std::vector<double> xs, ys;
    for (const Point& p : profile_.surface) {
        const Point q = toPixels(p.x, p.y);
        xs.push_back(q.x);
        ys.push_back(q.y);
    }
    if (xs.size() < 2) return name() + ": surface x must rise strictly";
    if (std::abs(xs.front()) > kSameX || std::abs(xs.back() - width()) > kSameX)
        return name() + ": the surface must run from x = 0 to the piece's width (" + formatG(width() * scale) +
               " units)";
    const std::vector<double> slopes = monotoneSlopes(xs, ys);
    std::vector<Point> out;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        const int n = std::max(1, static_cast<int>(std::ceil((xs[i + 1] - xs[i]) / kSamplePx)));
        for (int k = 0; k < n; ++k) {
            const double t = static_cast<double>(k) / n;
            out.push_back({xs[i] + t * (xs[i + 1] - xs[i]), hermite(xs, ys, slopes, i, t)});
        }
    }
    out.push_back({xs.back(), ys.back()});
    const double sigma = profile_.smoothUnits() / scale;
    std::vector<Span> spans;
    for (const KeepSpan& k : profile_.keep)
        spans.push_back({k.x0 / scale, k.x1 / scale, (k.fade ? *k.fade : sigma * scale) / scale});
    surface_ = carve(keep(out, ease(out, sigma), spans));
    return std::nullopt;
}

// A pit is a flat-bottomed notch with upright walls, its depth measured from the higher rim:
// what stands in it then shows the same height above the road from either side, however the
// road slopes there.
std::vector<Point> Piece::carve(std::vector<Point> pts) const {
    const double scale = profile_.scale;
    for (const Pit& pit : profile_.pits) {
        const double x0 = (pit.centre - pit.width / 2) / scale, x1 = (pit.centre + pit.width / 2) / scale;
        const double y0 = heightAt(pts, x0), y1 = heightAt(pts, x1);
        const double floor = std::min(y0, y1) + pit.depth / scale;
        std::vector<Point> cut;
        for (const Point& p : pts)
            if (p.x <= x0) cut.push_back(p);
        cut.insert(cut.end(), {{x0, y0}, {x0, floor}, {x1, floor}, {x1, y1}});
        for (const Point& p : pts)
            if (p.x >= x1) cut.push_back(p);
        pts = dedupe(cut);
    }
    return pts;
}

std::optional<std::string> Piece::cutSlices() {
    const double bottom = height();
    for (std::size_t i = 0; i + 1 < surface_.size(); ++i) {
        const Point& a = surface_[i];
        const Point& b = surface_[i + 1];
        if (b.x - a.x < kSameX) continue;  // the upright wall of a pit: the neighbouring slices make it
        Polygon quad{toAnchorSpace(a.x, bottom), toAnchorSpace(b.x, bottom), toAnchorSpace(b.x, b.y),
                     toAnchorSpace(a.x, a.y)};
        ConvexCheck checked = convexCounterClockwise(std::move(quad), name() + " slice at x = " + formatG(a.x));
        if (!checked.polygon) return checked.error;
        slices_.push_back(std::move(*checked.polygon));
    }
    return std::nullopt;
}

double Piece::surfaceHeight(double xUnits) const {
    const double y = heightAt(surface_, xUnits / profile_.scale);
    const double up = profile_.height * (1.0 - profile_.anchorY) - y;
    return profile_.base + up * profile_.scale;
}

ConvexCheck convexCounterClockwise(Polygon pts, const std::string& what) {
    constexpr double kNoArea = 1e-6;
    constexpr double kStraight = 1e-9;
    constexpr double kOnceRound = 2 * std::numbers::pi + 1e-6;
    ConvexCheck check;
    if (pts.size() < 3) {
        check.error = what + ": a polygon needs at least 3 vertices";
        return check;
    }
    if (pts.size() > kMaxPolygonVertices) {
        check.error = what + ": " + std::to_string(pts.size()) + " vertices, at most " +
                      std::to_string(kMaxPolygonVertices) + " allowed";
        return check;
    }
    const std::size_t n = pts.size();
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const Point& a = pts[i];
        const Point& b = pts[(i + 1) % n];
        sum += a.x * b.y - b.x * a.y;
    }
    const double area = 0.5 * sum;
    if (std::abs(area) < kNoArea) {
        check.error = what + ": polygon has no area";
        return check;
    }
    if (area < 0) std::reverse(pts.begin(), pts.end());
    double turning = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const Point& a = pts[(i + n - 1) % n];
        const Point& b = pts[i];
        const Point& c = pts[(i + 1) % n];
        const double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (cross < -kStraight) {
            check.error = what + ": polygon is not convex at vertex " + pointText(b);
            return check;
        }
        turning += std::atan2(cross, (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y));
    }
    // A star-shaped pentagram turns left at every vertex but winds twice.
    if (std::abs(turning) > kOnceRound) {
        check.error = what + ": polygon crosses itself";
        return check;
    }
    check.polygon = std::move(pts);
    return check;
}

}  // namespace terrain
