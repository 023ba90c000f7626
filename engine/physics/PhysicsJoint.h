// SPDX-License-Identifier: MIT
#pragma once
// Joints between two bodies. Anchor points are in the local frame of the body they belong to
// (design units, relative to the body origin, unscaled). A joint acts once it is added to a world
// and both bodies are in that world's space (see PhysicsWorld::addJoint). Factories return
// autoreleased joints, or nullptr when a body is missing.

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

struct cpConstraint;

namespace engine {

class PhysicsBody;
class PhysicsWorld;

class PhysicsJoint : public Ref {
public:
    ~PhysicsJoint() override;

    PhysicsBody* getBodyA() const { return bodyA_; }
    PhysicsBody* getBodyB() const { return bodyB_; }
    // The world the joint was added to (and not removed from), or nullptr.
    PhysicsWorld* getWorld() const { return world_; }
    // True while the joint is in the world's space and acts on its bodies.
    bool isActive() const { return active_; }

    // false: the two joined bodies never collide (nor raise contacts). Default true.
    void setCollisionEnable(bool enable);
    bool isCollisionEnabled() const;
    // Cap on the force the joint applies (default unlimited).
    void setMaxForce(float force);
    float getMaxForce() const;

    void removeFromWorld();

    cpConstraint* getCpConstraint() const { return constraint_; }

protected:
    PhysicsJoint() = default;
    bool initBodies(PhysicsBody* a, PhysicsBody* b);
    // Distance between the two anchors at the bodies' current poses.
    static float anchorDistance(PhysicsBody* a, PhysicsBody* b, const Vec2& anchorA, const Vec2& anchorB);

    PhysicsBody* bodyA_ = nullptr;
    PhysicsBody* bodyB_ = nullptr;
    cpConstraint* constraint_ = nullptr;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    bool active_ = false;
};

// Keeps the two anchors at the distance they had when the joint was made.
class PhysicsJointPin : public PhysicsJoint {
public:
    static PhysicsJointPin* create(PhysicsBody* a, PhysicsBody* b, const Vec2& anchorA, const Vec2& anchorB);
    float getDistance() const;
};

// B's anchor slides along the groove from grooveA1 to grooveA2 (A's local frame).
class PhysicsJointGroove : public PhysicsJoint {
public:
    static PhysicsJointGroove* create(PhysicsBody* a, PhysicsBody* b, const Vec2& grooveA1, const Vec2& grooveA2,
                                      const Vec2& anchorB);
};

// Damped spring whose rest length is the anchors' distance when the joint is made.
class PhysicsJointSpring : public PhysicsJoint {
public:
    static PhysicsJointSpring* create(PhysicsBody* a, PhysicsBody* b, const Vec2& anchorA, const Vec2& anchorB,
                                      float stiffness, float damping);
    float getRestLength() const;
    void setRestLength(float length);
    float getStiffness() const;
    float getDamping() const;
};

// Drives B's angular velocity to A's minus `rate` (rad/s, counter-clockwise positive): a positive
// rate turns B clockwise relative to A, which rolls a wheel towards +x. Torque is unlimited.
class PhysicsJointMotor : public PhysicsJoint {
public:
    static PhysicsJointMotor* create(PhysicsBody* a, PhysicsBody* b, float rate);
    void setRate(float rate);
    float getRate() const;
};

// Keeps B.angle * ratio - A.angle equal to phase: the two bodies turn together.
class PhysicsJointGear : public PhysicsJoint {
public:
    static PhysicsJointGear* create(PhysicsBody* a, PhysicsBody* b, float phase, float ratio);
    float getPhase() const;
    float getRatio() const;
};

// Keeps the anchors' distance between min and max (a slide joint).
class PhysicsJointLimit : public PhysicsJoint {
public:
    static PhysicsJointLimit* create(PhysicsBody* a, PhysicsBody* b, const Vec2& anchorA, const Vec2& anchorB,
                                     float min, float max);
    float getMin() const;
    float getMax() const;
};

}  // namespace engine
