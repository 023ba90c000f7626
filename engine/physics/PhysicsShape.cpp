// SPDX-License-Identifier: MIT
#include "engine/physics/PhysicsShape.h"

#include "engine/core/Log.h"

#include <chipmunk/chipmunk.h>

#include <cmath>

namespace engine {

void PhysicsShape::setFriction(float friction) {
    // The material keeps the value as given and only Chipmunk gets the clamped one: after
    // setFriction(-0.5) getMaterial().friction is -0.5 while the live shape uses 0. Before the
    // body has built its Chipmunk shapes only the material changes.
    material_.friction = friction;
    if (cpShape_) cpShapeSetFriction(cpShape_, friction >= 0.f ? friction : 0.f);
}

namespace {

std::vector<cpVect> scaledPoints(const std::vector<Vec2>& points, float sx, float sy) {
    std::vector<cpVect> out;
    out.reserve(points.size());
    for (const Vec2& p : points) out.push_back(cpv(p.x * sx, p.y * sy));
    return out;
}

// A circle under a non-uniform scale stays a circle; the mean keeps it close to the picture.
float scaledRadius(float radius, float sx, float sy) { return radius * (std::fabs(sx) + std::fabs(sy)) * 0.5f; }

}  // namespace

PhysicsShape::~PhysicsShape() = default;

float PhysicsShape::getArea(float sx, float sy) const {
    if (type_ == Type::Circle) {
        // Radius 10 at scale (2, -1) gives 10 * (2 + 1) * 0.5 = 15, so the area is that of a
        // circle of radius 15, about 707.
        return static_cast<float>(cpAreaForCircle(0, scaledRadius(radius_, sx, sy)));
    }
    std::vector<cpVect> verts = scaledPoints(points_, sx, sy);
    // A mirrored polygon winds the other way; area stays positive.
    return std::fabs(static_cast<float>(cpAreaForPoly(static_cast<int>(verts.size()), verts.data(), radius_)));
}

float PhysicsShape::getMass(float sx, float sy) const { return material_.density * getArea(sx, sy); }

float PhysicsShape::getMoment(float sx, float sy) const {
    const float mass = getMass(sx, sy);
    // With the default density of 0 the mass is 0, and the moment is then 0 without asking
    // Chipmunk.
    if (mass <= 0.f) return 0.f;
    if (type_ == Type::Circle) {
        // The moment is about the body origin, so the offset counts: mass 2, radius 10 and offset
        // (5, 0) at scale 1 give 2 * (10 * 10 / 2 + 5 * 5) = 150.
        return static_cast<float>(cpMomentForCircle(mass, 0, scaledRadius(radius_, sx, sy),
                                                    cpv(offset_.x * sx, offset_.y * sy)));
    }
    std::vector<cpVect> verts = scaledPoints(points_, sx, sy);
    // The offset passed is zero because PhysicsShapePolygon::create has already added it to the
    // points.
    return std::fabs(static_cast<float>(cpMomentForPoly(mass, static_cast<int>(verts.size()), verts.data(), cpvzero,
                                                        radius_)));
}

PhysicsShapeCircle* PhysicsShapeCircle::create(float radius, const PhysicsMaterial& material, const Vec2& offset) {
    // Written as a negated test so that NaN fails as well; the second test stops infinity.
    if (!(radius > 0.f) || !std::isfinite(radius)) {
        log::warning("circle shape needs a positive radius");
        return nullptr;
    }
    auto* shape = new PhysicsShapeCircle();
    shape->type_ = Type::Circle;
    shape->material_ = material;
    shape->radius_ = radius;
    shape->offset_ = offset;
    shape->autorelease();
    return shape;
}

PhysicsShapePolygon* PhysicsShapePolygon::create(const Vec2* points, int count, const PhysicsMaterial& material,
                                                 const Vec2& offset, float radius) {
    if (!points || count < 3) {
        log::warning("polygon shape needs at least three points");
        return nullptr;
    }
    std::vector<cpVect> input;
    input.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) {
            log::warning("polygon shape has a point that is not a number");
            return nullptr;
        }
        // The offset goes into the points themselves; offset_ is not set for a polygon.
        input.push_back(cpv(points[i].x + offset.x, points[i].y + offset.y));
    }
    // The hull gives counter-clockwise winding and drops concave and repeated points, which
    // Chipmunk would otherwise assert on.
    // One spare slot: Chipmunk's quickhull reads the element after an empty partition, which
    // is past the end of the array when that partition is the last (a rare heap-edge crash).
    std::vector<cpVect> hull(input.size() + 1);
    const int hullCount = cpConvexHull(count, input.data(), hull.data(), nullptr, 0.0);
    // Points on one line, such as (0, 0), (10, 0), (20, 0), leave no usable hull. The area is
    // taken with radius 0 so that a border cannot make up for an empty outline.
    if (hullCount < 3 || cpAreaForPoly(hullCount, hull.data(), 0.0) <= 1e-6) {
        log::warning("polygon shape has no area");
        return nullptr;
    }
    auto* shape = new PhysicsShapePolygon();
    shape->type_ = Type::Polygon;
    shape->material_ = material;
    shape->radius_ = radius > 0.f ? radius : 0.f;
    for (int i = 0; i < hullCount; ++i) {
        shape->points_.emplace_back(static_cast<float>(hull[static_cast<std::size_t>(i)].x),
                                    static_cast<float>(hull[static_cast<std::size_t>(i)].y));
    }
    shape->autorelease();
    return shape;
}

// Size 40 x 20 gives corners at x = -20 or 20 and y = -10 or 10. The checks are left to the
// polygon factory, so a zero width or height yields nullptr there, and the result has type
// Polygon.
PhysicsShapePolygon* PhysicsShapeBox::create(const Size& size, const PhysicsMaterial& material, const Vec2& offset,
                                             float radius) {
    const float hw = size.width * 0.5f;
    const float hh = size.height * 0.5f;
    const Vec2 corners[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    return PhysicsShapePolygon::create(corners, 4, material, offset, radius);
}

}  // namespace engine
