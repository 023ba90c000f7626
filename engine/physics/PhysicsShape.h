// SPDX-License-Identifier: MIT
#pragma once
// Collision shapes of a physics body. A shape keeps its outline in the body's local frame at node
// scale 1 (design units); the body builds the Chipmunk shapes from it, scaled by its node's scale.
//
// Filter values follow the game's rule (see PhysicsWorld.h): a new shape has category and
// collision masks with every bit set, contact-test mask 0 and group 0.

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

struct cpShape;

namespace engine {

class PhysicsBody;

struct PhysicsMaterial {
    float density = 0.f;      // mass per square design unit
    float restitution = 0.f;  // 0 = no bounce, 1 = elastic
    float friction = 0.f;
};

class PhysicsShape : public Ref {
public:
    enum class Type { Circle, Polygon };

    ~PhysicsShape() override;

    Type getType() const { return type_; }
    // The body that holds this shape, or nullptr before addShape.
    PhysicsBody* getBody() const { return body_; }
    const PhysicsMaterial& getMaterial() const { return material_; }
    // Takes effect on the next contact; allowed inside a contact handler. Negative counts as 0.
    void setFriction(float friction);

    // Area, mass (density x area) and moment about the body origin at the given scale.
    float getArea(float scaleX = 1.f, float scaleY = 1.f) const;
    float getMass(float scaleX = 1.f, float scaleY = 1.f) const;
    float getMoment(float scaleX = 1.f, float scaleY = 1.f) const;

    // The filter is ours, not Chipmunk's, so changing it is allowed at any time, even inside a
    // contact handler.
    void setCategoryBitmask(std::uint32_t mask) { category_ = mask; }
    std::uint32_t getCategoryBitmask() const { return category_; }
    void setCollisionBitmask(std::uint32_t mask) { collision_ = mask; }
    std::uint32_t getCollisionBitmask() const { return collision_; }
    void setContactTestBitmask(std::uint32_t mask) { contactTest_ = mask; }
    std::uint32_t getContactTestBitmask() const { return contactTest_; }
    void setGroup(int group) { group_ = group; }
    int getGroup() const { return group_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

    // Circle: centre and radius. Polygon: convex outline, counter-clockwise, and border radius.
    const Vec2& getOffset() const { return offset_; }
    float getRadius() const { return radius_; }
    const std::vector<Vec2>& getPoints() const { return points_; }

protected:
    PhysicsShape() = default;

private:
    friend class PhysicsBody;
    friend class PhysicsShapeCircle;
    friend class PhysicsShapePolygon;

    Type type_ = Type::Circle;
    PhysicsBody* body_ = nullptr;
    PhysicsMaterial material_;
    Vec2 offset_;
    float radius_ = 0.f;
    std::vector<Vec2> points_;
    std::uint32_t category_ = 0xFFFFFFFFu;
    std::uint32_t collision_ = 0xFFFFFFFFu;
    std::uint32_t contactTest_ = 0;
    int group_ = 0;
    int tag_ = 0;
    // Built by the body (scaled); nullptr while the body has no Chipmunk shapes.
    cpShape* cpShape_ = nullptr;
};

class PhysicsShapeCircle : public PhysicsShape {
public:
    // A circle of `radius` centred at `offset` (body frame). nullptr for a radius <= 0.
    static PhysicsShapeCircle* create(float radius, const PhysicsMaterial& material = {}, const Vec2& offset = Vec2());
};

class PhysicsShapePolygon : public PhysicsShape {
public:
    // A convex polygon from `count` points in either winding, moved by `offset`, with a rounded
    // border of `radius`. Points are replaced by their convex hull. nullptr when there are fewer
    // than three points or the outline has no area.
    static PhysicsShapePolygon* create(const Vec2* points, int count, const PhysicsMaterial& material = {},
                                       const Vec2& offset = Vec2(), float radius = 0.f);
};

class PhysicsShapeBox {
public:
    // An axis-aligned box of `size` centred at `offset`.
    static PhysicsShapePolygon* create(const Size& size, const PhysicsMaterial& material = {},
                                       const Vec2& offset = Vec2(), float radius = 0.f);
};

}  // namespace engine
