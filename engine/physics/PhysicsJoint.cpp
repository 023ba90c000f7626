// SPDX-License-Identifier: MIT
#include "engine/physics/PhysicsJoint.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

#include <chipmunk/chipmunk.h>

namespace engine {

namespace {

cpVect toCp(const Vec2& v) { return cpv(v.x, v.y); }

// Shared tail of the factories. The returned joint is autoreleased, so it lives on only if
// something retains it, as PhysicsWorld::addJoint does. The user data leads from a Chipmunk
// constraint back to its joint.
template <class J>
J* finish(J* joint, cpConstraint* constraint) {
    joint->autorelease();
    cpConstraintSetUserData(constraint, joint);
    return joint;
}

}  // namespace

PhysicsJoint::~PhysicsJoint() {
    // The world removes a joint from its space before releasing it.
    if (constraint_) cpConstraintFree(constraint_);
    // The constraint above points at both bodies' Chipmunk bodies, so it is freed before they may
    // go. These releases pair with the retains in initBodies; after a failed initBodies both
    // pointers are still null and nothing is released.
    if (bodyA_) bodyA_->release();
    if (bodyB_) bodyB_->release();
}

// Checks the pair before taking any reference, so a refusal leaves the joint without bodies and
// the factory can simply delete it. On success the joint holds one reference to each body until
// its destructor runs.
bool PhysicsJoint::initBodies(PhysicsBody* a, PhysicsBody* b) {
    if (!a || !b || a == b) {
        log::warning("a joint needs two different bodies");
        return false;
    }
    // Held so that a joint waiting for its bodies never points at a freed one.
    a->retain();
    b->retain();
    bodyA_ = a;
    bodyB_ = b;
    return true;
}

// Both anchors are turned into world points first, since local points of two bodies cannot be
// compared. With unrotated bodies at (0, 0) and (30, 40) and both anchors at (0, 0) the result is
// 50.
float PhysicsJoint::anchorDistance(PhysicsBody* a, PhysicsBody* b, const Vec2& anchorA, const Vec2& anchorB) {
    const cpVect pa = cpBodyLocalToWorld(a->getCpBody(), toCp(anchorA));
    const cpVect pb = cpBodyLocalToWorld(b->getCpBody(), toCp(anchorB));
    return static_cast<float>(cpvdist(pa, pb));
}

void PhysicsJoint::setCollisionEnable(bool enable) { cpConstraintSetCollideBodies(constraint_, enable); }
bool PhysicsJoint::isCollisionEnabled() const { return cpConstraintGetCollideBodies(constraint_); }
void PhysicsJoint::setMaxForce(float force) { cpConstraintSetMaxForce(constraint_, force); }
float PhysicsJoint::getMaxForce() const { return static_cast<float>(cpConstraintGetMaxForce(constraint_)); }

// Goes through the world, which puts the removal off while its space is locked, so a contact
// handler may call this. Without a world it does nothing.
void PhysicsJoint::removeFromWorld() {
    if (world_) world_->removeJoint(this);
}

PhysicsJointPin* PhysicsJointPin::create(PhysicsBody* a, PhysicsBody* b, const Vec2& anchorA, const Vec2& anchorB) {
    auto* joint = new PhysicsJointPin();
    if (!joint->initBodies(a, b)) {
        // A plain delete, because the joint has not been autoreleased yet and no other code holds
        // it.
        delete joint;
        return nullptr;
    }
    // cpPinJointNew measures the anchors' distance at the bodies' current poses.
    joint->constraint_ = cpPinJointNew(a->getCpBody(), b->getCpBody(), toCp(anchorA), toCp(anchorB));
    return finish(joint, joint->constraint_);
}

float PhysicsJointPin::getDistance() const { return static_cast<float>(cpPinJointGetDist(constraint_)); }

// The order of the bodies matters: the groove is fixed to a and turns with it, while b supplies
// the sliding anchor.
PhysicsJointGroove* PhysicsJointGroove::create(PhysicsBody* a, PhysicsBody* b, const Vec2& grooveA1,
                                               const Vec2& grooveA2, const Vec2& anchorB) {
    auto* joint = new PhysicsJointGroove();
    if (!joint->initBodies(a, b)) {
        delete joint;
        return nullptr;
    }
    joint->constraint_ =
        cpGrooveJointNew(a->getCpBody(), b->getCpBody(), toCp(grooveA1), toCp(grooveA2), toCp(anchorB));
    return finish(joint, joint->constraint_);
}

PhysicsJointSpring* PhysicsJointSpring::create(PhysicsBody* a, PhysicsBody* b, const Vec2& anchorA, const Vec2& anchorB,
                                               float stiffness, float damping) {
    auto* joint = new PhysicsJointSpring();
    if (!joint->initBodies(a, b)) {
        delete joint;
        return nullptr;
    }
    // Using the present distance as rest length means the spring starts without pull: anchors 50
    // apart give a rest length of 50, until setRestLength changes it.
    const float rest = anchorDistance(a, b, anchorA, anchorB);
    joint->constraint_ =
        cpDampedSpringNew(a->getCpBody(), b->getCpBody(), toCp(anchorA), toCp(anchorB), rest, stiffness, damping);
    return finish(joint, joint->constraint_);
}

float PhysicsJointSpring::getRestLength() const { return static_cast<float>(cpDampedSpringGetRestLength(constraint_)); }
void PhysicsJointSpring::setRestLength(float length) { cpDampedSpringSetRestLength(constraint_, length); }
float PhysicsJointSpring::getStiffness() const { return static_cast<float>(cpDampedSpringGetStiffness(constraint_)); }
float PhysicsJointSpring::getDamping() const { return static_cast<float>(cpDampedSpringGetDamping(constraint_)); }

PhysicsJointMotor* PhysicsJointMotor::create(PhysicsBody* a, PhysicsBody* b, float rate) {
    auto* joint = new PhysicsJointMotor();
    if (!joint->initBodies(a, b)) {
        delete joint;
        return nullptr;
    }
    joint->constraint_ = cpSimpleMotorNew(a->getCpBody(), b->getCpBody(), rate);
    return finish(joint, joint->constraint_);
}

// Chipmunk wakes the bodies itself; the rate may change inside a contact handler.
void PhysicsJointMotor::setRate(float rate) { cpSimpleMotorSetRate(constraint_, rate); }
float PhysicsJointMotor::getRate() const { return static_cast<float>(cpSimpleMotorGetRate(constraint_)); }

// With phase 0 and ratio 2, A turns twice as far as B: at B = 0.5 rad the joint holds A at 1 rad.
PhysicsJointGear* PhysicsJointGear::create(PhysicsBody* a, PhysicsBody* b, float phase, float ratio) {
    auto* joint = new PhysicsJointGear();
    if (!joint->initBodies(a, b)) {
        delete joint;
        return nullptr;
    }
    joint->constraint_ = cpGearJointNew(a->getCpBody(), b->getCpBody(), phase, ratio);
    return finish(joint, joint->constraint_);
}

float PhysicsJointGear::getPhase() const { return static_cast<float>(cpGearJointGetPhase(constraint_)); }
float PhysicsJointGear::getRatio() const { return static_cast<float>(cpGearJointGetRatio(constraint_)); }

// The range comes from the caller and is not measured from the poses. With min 10 and max 60,
// anchors 50 apart are left alone, while at 70 they are pulled together.
PhysicsJointLimit* PhysicsJointLimit::create(PhysicsBody* a, PhysicsBody* b, const Vec2& anchorA, const Vec2& anchorB,
                                             float min, float max) {
    auto* joint = new PhysicsJointLimit();
    if (!joint->initBodies(a, b)) {
        delete joint;
        return nullptr;
    }
    joint->constraint_ = cpSlideJointNew(a->getCpBody(), b->getCpBody(), toCp(anchorA), toCp(anchorB), min, max);
    return finish(joint, joint->constraint_);
}

float PhysicsJointLimit::getMin() const { return static_cast<float>(cpSlideJointGetMin(constraint_)); }
float PhysicsJointLimit::getMax() const { return static_cast<float>(cpSlideJointGetMax(constraint_)); }

}  // namespace engine
