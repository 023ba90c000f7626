// SPDX-License-Identifier: MIT
#include "game/shapes/ShapeCheck.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using BodyDef = PhysicsShapeCache::BodyDef;
using FixtureData = PhysicsShapeCache::FixtureData;
using Polygon = PhysicsShapeCache::Polygon;

namespace {

// Default stream formatting keeps six significant digits, so a length just over the limit, such as
// 100000.01, is reported as 100000.
std::string number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

std::string pointText(Vec2 p) { return "{" + number(p.x) + "," + number(p.y) + "}"; }

// The smallest positive float: a lower bound that refuses 0.
constexpr float kAboveZero = std::numeric_limits<float>::min();
// As an upper bound this leaves only the finiteness test and the lower bound to refuse a value.
constexpr float kUnbounded = std::numeric_limits<float>::max();

// Both ends are allowed. The finiteness test also refuses the NaN that readBodyDef stores for text
// that is no point.
bool within(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }

// Coordinates may be negative; the limit holds for each axis separately, not for the distance from
// the origin.
bool finiteLength(Vec2 p) {
    return within(p.x, -kMaxShapeLength, kMaxShapeLength) && within(p.y, -kMaxShapeLength, kMaxShapeLength);
}

// "has a friction of -1" when `v` is outside [lo, hi] or not a number.
std::string rangeProblem(const std::string& what, float v, float lo, float hi) {
    return within(v, lo, hi) ? "" : "has " + what + " of " + number(v);
}

// Twice the signed area of the triangle a, b, c: positive when it turns left.
double cross(const std::pair<double, double>& a, const std::pair<double, double>& b,
             const std::pair<double, double>& c) {
    // Worked in double: coordinates reach 100000, so the products reach about 4e10, more than a
    // float holds to the unit.
    return (b.first - a.first) * (c.second - a.second) - (b.second - a.second) * (c.first - a.first);
}

// The area of the points' convex hull, which is the shape the physics layer builds from them.
double hullArea(const Polygon& polygon) {
    // Needs finite coordinates, since a NaN would break the ordering that the sort relies on;
    // polygonProblem tests them before calling.
    std::vector<std::pair<double, double>> points;
    points.reserve(static_cast<std::size_t>(polygon.vertexCount));
    for (int i = 0; i < polygon.vertexCount; ++i) points.emplace_back(polygon.vertices[i].x, polygon.vertices[i].y);
    // The chain needs the points by x, then y. Sorting also puts equal points side by side, which
    // is all that unique removes.
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (points.size() < 3) return 0.0;
    // Monotone chain: the lower hull left to right, then the upper one back.
    std::vector<std::pair<double, double>> hull(2 * points.size());
    // Counts the hull points in use; lowering it drops the last one, and the next write overwrites
    // that slot.
    std::size_t k = 0;
    for (const auto& p : points) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0.0) --k;
        hull[k++] = p;
    }
    // Keeps the way back from dropping the rightmost point, where the lower hull ends.
    const std::size_t lower = k + 1;
    // Starts at the last point but one, as the last is already on the hull, and ends by adding the
    // first point again, which closes the outline.
    for (std::size_t i = points.size() - 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0) --k;
        hull[k++] = points[i];
    }
    // Shoelace sum over the closed outline. For (0,0), (4,0), (0,2) the terms are 0, 8 and 0, so
    // the area is 4.
    double twice = 0.0;
    for (std::size_t i = 0; i + 1 < k; ++i)
        twice += hull[i].first * hull[i + 1].second - hull[i + 1].first * hull[i].second;
    return 0.5 * twice;
}

std::string polygonProblem(const Polygon& polygon) {
    if (polygon.vertexCount < 3)
        return "has a polygon of " + std::to_string(polygon.vertexCount) +
               (polygon.vertexCount == 1 ? " point" : " points");
    // Must come before hullArea, which cannot order points that are not numbers.
    for (int i = 0; i < polygon.vertexCount; ++i)
        if (!finiteLength(polygon.vertices[i])) return "has a polygon point " + pointText(polygon.vertices[i]);
    // Written as a negated >= so that an area that is not a number would be refused too.
    if (const double area = hullArea(polygon); !(area >= kMinShapeArea))
        return "has a polygon of area " + number(area) +
               (area > 0.0 ? ", under a square pixel" : ", its points in a line");
    return "";
}

std::string fixtureProblem(const FixtureData& fixture) {
    // Density is mass per area: with none the body is no body.
    for (const std::string& problem : {rangeProblem("a density", fixture.density, kAboveZero, kMaxShapeDensity),
                                       rangeProblem("a friction", fixture.friction, 0.f, kMaxShapeFriction),
                                       rangeProblem("a restitution", fixture.restitution, 0.f, kMaxShapeRestitution)})
        if (!problem.empty()) return problem;
    // Any type but 1 is judged as a polygon; readBodyDef has already turned unknown types away
    // when the body comes from a file.
    if (fixture.fixtureType == 1) {
        if (!finiteLength(fixture.position)) return "has a circle centred at " + pointText(fixture.position);
        return rangeProblem("a circle radius", fixture.radius, kMinShapeRadius, kMaxShapeLength);
    }
    // Without this test the loop below would have nothing to refuse and the fixture would pass.
    if (fixture.polygons.empty()) return "has a polygon fixture without an outline";
    for (const Polygon* polygon : fixture.polygons)
        if (std::string problem = polygonProblem(*polygon); !problem.empty()) return problem;
    return "";
}

// BodyDef holds its fixtures, and they their polygons, as plain pointers, so an ordinary delete
// would leak them.
struct DeleteBodyDef {
    void operator()(BodyDef* def) const { PhysicsShapeCache::safeDeleteBodyDef(def); }
};

}  // namespace

// Returns the first problem met, body values before fixtures. Lengths must still be in the file's
// units, because the bounds are not scaled.
std::string shapeBodyProblem(const BodyDef& def) {
    if (!within(def.anchorPoint.x, 0.f, 1.f) || !within(def.anchorPoint.y, 0.f, 1.f))
        return "has an anchor point " + pointText(def.anchorPoint) + " off its picture";
    // A cap of 0 holds a moving body still; a static one has nothing to cap.
    const float leastCap = def.isDynamic ? kAboveZero : 0.f;
    for (const std::string& problem :
         {rangeProblem("a linear damping", def.linearDamping, 0.f, kMaxShapeDamping),
          rangeProblem("an angular damping", def.angularDamping, 0.f, kMaxShapeDamping),
          rangeProblem("a speed limit", def.velocityLimit, leastCap, kUnbounded),
          rangeProblem("a turning speed limit", def.angularVelocityLimit, leastCap, kUnbounded)})
        if (!problem.empty()) return problem;
    if (def.fixtures.empty()) return "has no fixtures";
    for (const FixtureData* fixture : def.fixtures)
        if (std::string problem = fixtureProblem(*fixture); !problem.empty()) return problem;
    return "";
}

std::string shapeFileProblem(const ValueMap& root) {
    const auto metadata = root.find("metadata");
    if (metadata == root.end() || metadata->second.getType() != Value::Type::Dictionary)
        return "a shape file without its format";
    const ValueMap& meta = metadata->second.asValueMap();
    if (const auto format = meta.find("format"); format == meta.end() || format->second.asInt() != 1)
        return "a shape file whose format is not 1";
    // An empty dictionary is accepted: the loop below does not run and no problem is reported.
    const auto bodies = root.find("bodies");
    if (bodies == root.end() || bodies->second.getType() != Value::Type::Dictionary)
        return "a shape file without bodies";
    for (const auto& [name, entry] : bodies->second.asValueMap()) {
        const std::string whose = "a shape file whose body '" + name + "' ";
        // Freed on every way out of the loop body, including when readBodyDef throws with the
        // definition half filled.
        const std::unique_ptr<BodyDef, DeleteBodyDef> def(new BodyDef());
        try {
            if (!PhysicsShapeCache::readBodyDef(entry.asValueMap(), *def))
                return whose + "has a fixture of unknown type";
        } catch (const std::out_of_range& missing) {
            return whose + "has " + missing.what();
        }
        // Reached only after a complete read, so the defaults of a half-filled definition are not
        // judged as if the file had given them.
        if (const std::string problem = shapeBodyProblem(*def); !problem.empty()) return whose + problem;
    }
    return "";
}
