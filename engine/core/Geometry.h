// SPDX-License-Identifier: MIT
#pragma once
// Plain value types of the 2-D engine. Units are design units unless a name says pixels;
// y points up; angles in degrees are clockwise-positive (node rotation) unless noted.

#include "engine/math/Trig.h"

#include <cmath>
#include <cstdint>

namespace engine {

// Provides the small value types for positions, sizes, boxes, colours and affine transforms that
// the engine passes around by copy. Vectors and sizes combine component by component, and
// rectangles derive their edges from a corner and a size. Transforms map vectors, compose by
// multiplication and can be inverted, and transformRect uses them to bound a moved or rotated box.
// Nothing here allocates or keeps shared state.
struct Vec2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Exact float comparison, with no tolerance: equal positions reached by different sums may
    // compare unequal.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
};

struct Size {
    float width = 0.f;
    float height = 0.f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
};

struct Rect {
    Vec2 origin;  // bottom-left corner
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
    // All four edges count as inside, so two boxes sharing an edge both contain a point on it.
    // Rect(0, 0, 10, 5) contains (10, 5).
    constexpr bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Looks for a gap on either axis and negates the answer. The comparisons are strict, so boxes
    // that merely touch intersect.
    constexpr bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }

    // Only declared here, because Color3B is incomplete inside its own body; the constexpr
    // definitions follow the struct.
    static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, ORANGE, GRAY;
};

// inline lets every source file that includes this header share one definition.
inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
inline constexpr Color3B Color3B::RED{255, 0, 0};
inline constexpr Color3B Color3B::GREEN{0, 255, 0};
inline constexpr Color3B Color3B::BLUE{0, 0, 255};
inline constexpr Color3B Color3B::YELLOW{255, 255, 0};
inline constexpr Color3B Color3B::ORANGE{255, 127, 0};
inline constexpr Color3B Color3B::GRAY{166, 166, 166};

struct Color4B {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    // Explicit, so a Color3B never silently turns into an opaque Color4B.
    constexpr explicit Color4B(const Color3B& c, std::uint8_t a_ = 255) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// Straight (non-premultiplied) colour, each channel 0..1.
struct Color4F {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
};

// 2-D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // The defaults form the identity, so the factories below set only the fields they change.
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) {
        AffineTransform t;
        t.tx = x;
        t.ty = y;
        return t;
    }
    static AffineTransform scaling(float sx, float sy) {
        AffineTransform t;
        t.a = sx;
        t.d = sy;
        return t;
    }
    // Rotation by `degrees` counter-clockwise (mathematical sense).
    static AffineTransform rotationCCW(float degrees) {
        // Node rotation is clockwise-positive, so a node's angle must be negated before it is
        // passed here.
        const float r = degrees * 3.14159265358979323846f / 180.f;
        AffineTransform t;
        t.a = haulix_cos(r);
        t.b = haulix_sin(r);
        // The y axis column is the x axis column turned a further quarter: at 90 degrees (1, 0)
        // goes to about (0, 1), and (0, 1) to about (-1, 0).
        t.c = -t.b;
        t.d = t.a;
        return t;
    }

    constexpr Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Applies the linear part only (for directions and sizes).
    constexpr Vec2 applyVector(const Vec2& v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    // (this * o)(p) == this(o(p))
    constexpr AffineTransform operator*(const AffineTransform& o) const {
        // Order matters, as o acts first. translation(10, 0) * scaling(2, 2) takes (1, 0) to (12,
        // 0); swapped, it gives (22, 0).
        AffineTransform r;
        r.a = a * o.a + c * o.b;
        r.b = b * o.a + d * o.b;
        r.c = a * o.c + c * o.d;
        r.d = b * o.c + d * o.d;
        r.tx = a * o.tx + c * o.ty + tx;
        r.ty = b * o.tx + d * o.ty + ty;
        return r;
    }

    AffineTransform inverse() const {
        const float det = a * d - b * c;
        // A transform that flattens an axis, such as scaling(0, 1), has no inverse. The identity
        // is returned, which callers cannot tell from a real result.
        if (det == 0.f) return {};
        AffineTransform r;
        r.a = d / det;
        r.b = -b / det;
        r.c = -c / det;
        r.d = a / det;
        // The inverse translation is the negated offset run through the inverted linear part. For
        // scale 2 and tx 10, det is 4 and tx becomes -20 / 4 = -5, so 12 maps back to 6 - 5 = 1.
        r.tx = (c * ty - d * tx) / det;
        r.ty = (b * tx - a * ty) / det;
        return r;
    }
};

// Axis-aligned box of `rect` after transform `t`.
inline Rect transformRect(const Rect& rect, const AffineTransform& t) {
    // All four corners are needed: under rotation any of them can become an extreme.
    const Vec2 p[4] = {t.apply({rect.getMinX(), rect.getMinY()}), t.apply({rect.getMaxX(), rect.getMinY()}),
                       t.apply({rect.getMinX(), rect.getMaxY()}), t.apply({rect.getMaxX(), rect.getMaxY()})};
    // Seeded from a real corner, not zero, so the box does not stretch to include the origin.
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::fmin(minX, q.x);
        maxX = std::fmax(maxX, q.x);
        minY = std::fmin(minY, q.y);
        maxY = std::fmax(maxY, q.y);
    }
    // The box can be larger than the shape: a unit square turned 45 degrees gives about 1.414 by
    // 1.414.
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
