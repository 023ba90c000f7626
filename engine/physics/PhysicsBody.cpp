// SPDX-License-Identifier: MIT
#include "engine/physics/PhysicsBody.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Keeps a Chipmunk rigid body in agreement with the scene node that carries it. Node hooks drive
// it: attaching copies the node's transform in, entering a scene asks that scene's world to add
// the body, and later node changes run the same copy again. Shapes are held as scaled Chipmunk
// copies, rebuilt when the node's scale differs from the one they were built with. Mass and moment
// are tracked here and pushed to Chipmunk after each change. Work that alters the space goes
// through the world's runWhenUnlocked, so a step in progress never sees it.
constexpr double kPi = 3.14159265358979323846;
constexpr float kDefaultMass = 1.f;
constexpr float kDefaultMoment = 200.f;

// Nodes turn clockwise in degrees and Chipmunk counter-clockwise in radians, so both conversions
// flip the sign: 90 degrees becomes -pi/2, and toDegreesCw turns that back into 90.
double toRadiansCcw(float degreesClockwise) { return -static_cast<double>(degreesClockwise) * kPi / 180.0; }
float toDegreesCw(double radiansCcw) { return static_cast<float>(-radiansCcw * 180.0 / kPi); }

// Chipmunk's gravity is global; ours can be switched off per body, and damping and speed caps
// are per body too.
void updateVelocity(cpBody* cpb, cpVect gravity, cpFloat damping, cpFloat dt) {
    auto* body = static_cast<PhysicsBody*>(cpBodyGetUserData(cpb));
    // Chipmunk's own integration runs first, so the damping and caps below act on the velocity
    // that already includes this step's gravity and forces.
    cpBodyUpdateVelocity(cpb, body->isGravityEnabled() ? gravity : cpvzero, damping, dt);

    cpVect v = cpBodyGetVelocity(cpb);
    cpFloat w = cpBodyGetAngularVelocity(cpb);
    // The divisor form slows the body but can't reverse it, however large the step: with damping 2
    // and dt 0.5 the factor is 1 / (1 + 1) = 0.5. Zero damping skips the multiplication.
    if (body->getLinearDamping() > 0.f) v = cpvmult(v, 1.0 / (1.0 + dt * body->getLinearDamping()));
    if (body->getAngularDamping() > 0.f) w *= 1.0 / (1.0 + dt * body->getAngularDamping());
    const double vmax = body->getVelocityLimit();
    // The cap comes after damping and keeps the direction, shortening only the length. An infinite
    // or NaN limit means no cap, and a negative one counts as 0, which stops the body.
    if (std::isfinite(vmax)) v = cpvclamp(v, std::max(0.0, vmax));
    const double wmax = body->getAngularVelocityLimit();
    // Raising a negative limit to 0 also keeps the lower bound from exceeding the upper one, which
    // std::clamp requires.
    if (std::isfinite(wmax)) w = std::clamp(w, -std::max(0.0, wmax), std::max(0.0, wmax));
    cpBodySetVelocity(cpb, v);
    cpBodySetAngularVelocity(cpb, w);
}

}  // namespace

PhysicsBody* PhysicsBody::create() {
    auto* body = new PhysicsBody();
    // The caller gets an autoreleased object and must retain it, or hand it to a node, to keep it.
    body->autorelease();
    return body;
}

PhysicsBody::PhysicsBody()
    : velocityLimit_(std::numeric_limits<float>::infinity()),
      angularVelocityLimit_(std::numeric_limits<float>::infinity()) {
    cpBody_ = cpBodyNew(kDefaultMass, kDefaultMoment);
    // updateVelocity finds its PhysicsBody through this pointer, so it has to be set before the
    // body can be stepped.
    cpBodySetUserData(cpBody_, this);
    cpBodySetVelocityUpdateFunc(cpBody_, updateVelocity);
}

PhysicsBody::~PhysicsBody() {
    // The world retains the bodies in its space, so none can be destroyed while still in one.
    freeCpShapes();
    for (PhysicsShape* shape : shapes_) {
        // A shape held elsewhere can outlive this body. Clearing its back pointer lets addShape
        // accept it on another body.
        shape->body_ = nullptr;
        shape->release();
    }
    // Freed last, because the Chipmunk shapes released above point to this body.
    cpBodyFree(cpBody_);
}

// --- node hooks ---------------------------------------------------------------------------------

void PhysicsBody::attachToNode(Node* node) {
    node_ = node;
    // The transform is copied before joining a world, so the body enters the space at the node's
    // place and scale. A node that is already running gets no further enter call, hence the direct
    // one below.
    syncFromNode();
    if (node_ && node_->isRunning()) onNodeEnter();
}

void PhysicsBody::detachFromNode() {
    if (world_) world_->removeBody(this);
    node_ = nullptr;
}

void PhysicsBody::onNodeEnter() {
    if (!node_) return;
    Scene* scene = node_->getScene();
    PhysicsWorld* world = scene ? scene->getPhysicsWorld() : nullptr;
    // Already being in the right world is a no-op, which makes repeated calls harmless. A body in
    // some other world leaves it first, since it can be in one space at a time.
    if (!world || world == world_) return;
    if (world_) world_->removeBody(this);
    world->addBody(this);
}

void PhysicsBody::onNodeExit() {
    if (world_) world_->removeBody(this);
}

void PhysicsBody::onNodeTransformChanged() { syncFromNode(); }

void PhysicsBody::syncFromNode() {
    if (!node_) return;
    // Exact comparison is enough, because the built scale is a plain copy of an earlier node
    // scale.
    if (node_->getScaleX() != builtScaleX_ || node_->getScaleY() != builtScaleY_) {
        if (world_ && world_->isLocked()) {
            // The captured reference keeps the body alive until the step ends. The rebuild reads
            // the node's scale when it runs, so several queued requests settle on the latest scale
            // and the later ones return early.
            RefPtr<PhysicsBody> self(this);
            world_->runWhenUnlocked([self] { self->rebuildCpShapes(); });
        } else {
            rebuildCpShapes();
        }
    }
    cpBodySetPosition(cpBody_, cpv(node_->getPositionX(), node_->getPositionY()));
    cpBodySetAngle(cpBody_, toRadiansCcw(node_->getRotation()));
    if (world_ && !dynamic_) {
        // Chipmunk only re-indexes moving bodies by itself.
        RefPtr<PhysicsBody> self(this);
        world_->runWhenUnlocked([self] {
            // The body may have left the world before this runs, so membership is checked again.
            // Without the reindex, a moved static body would still be found at its old place in
            // collision queries.
            if (self->world_) cpSpaceReindexShapesForBody(self->world_->getCpSpace(), self->cpBody_);
        });
    }
}

// --- shapes -------------------------------------------------------------------------------------

void PhysicsBody::addShape(PhysicsShape* shape, bool addMassAndMoment) {
    if (!shape) return;
    if (shape->body_) {
        log::warning("a physics shape belongs to one body only");
        return;
    }
    shape->retain();
    shape->body_ = this;
    shapes_.push_back(shape);
    if (addMassAndMoment) {
        const float m = shape->getMass(builtScaleX_, builtScaleY_);
        const float i = shape->getMoment(builtScaleX_, builtScaleY_);
        if (m > 0.f) {
            // The first shape with a positive mass replaces the placeholder instead of adding to
            // it: shapes of mass 3 and 2 give 3, then 5, not 6. Moment has its own flag and
            // follows the same rule, and after setMass(10) a shape of mass 3 gives 13.
            if (massIsDefault_) mass_ = 0.f;
            massIsDefault_ = false;
            mass_ += m;
        }
        if (i > 0.f) {
            if (momentIsDefault_) moment_ = 0.f;
            momentIsDefault_ = false;
            moment_ += i;
        }
        applyMassToChipmunk();
    }
    // The shape is listed at once, but its Chipmunk copy may have to wait for the step to end, so
    // a reference is held until then.
    RefPtr<PhysicsShape> keep(shape);
    auto build = [this, keep] {
        // By the time this runs, a rebuild or addToSpace may have built the shape already;
        // building again would leave two copies of it.
        if (keep->body_ != this || keep->cpShape_) return;
        buildCpShape(keep.get());
        if (world_) cpSpaceAddShape(world_->getCpSpace(), keep->cpShape_);
    };
    if (world_)
        world_->runWhenUnlocked(build);
    else
        build();
}

PhysicsShape* PhysicsBody::getShape(int tag) const {
    for (PhysicsShape* shape : shapes_) {
        if (shape->getTag() == tag) return shape;
    }
    return nullptr;
}

void PhysicsBody::buildCpShape(PhysicsShape* shape) {
    const float sx = builtScaleX_;
    const float sy = builtScaleY_;
    cpShape* cps = nullptr;
    if (shape->type_ == PhysicsShape::Type::Circle) {
        // A Chipmunk circle can't become an ellipse, so uneven scales are averaged by magnitude:
        // radius 10 at scale (2, -1) gives 10 * 3 * 0.5 = 15. The offset keeps the signs, so a
        // mirrored node mirrors where the circle sits.
        const double r = shape->radius_ * (std::fabs(sx) + std::fabs(sy)) * 0.5;
        cps = cpCircleShapeNew(cpBody_, r, cpv(shape->offset_.x * sx, shape->offset_.y * sy));
    } else {
        std::vector<cpVect> verts;
        verts.reserve(shape->points_.size());
        for (const Vec2& p : shape->points_) verts.push_back(cpv(p.x * sx, p.y * sy));
        // cpPolyShapeNew takes the hull again, which restores the winding a mirror flipped.
        cps =
            cpPolyShapeNew(cpBody_, static_cast<int>(verts.size()), verts.data(), cpTransformIdentity, shape->radius_);
    }
    // Chipmunk aborts on a negative or NaN friction or elasticity; a damaged shape file must not.
    const auto nonNegative = [](float v) { return v >= 0.f ? v : 0.f; };
    cpShapeSetFriction(cps, nonNegative(shape->material_.friction));
    cpShapeSetElasticity(cps, nonNegative(shape->material_.restitution));
    // Our filter runs in the collision handler; Chipmunk's own must let every pair through.
    cpShapeSetFilter(cps, CP_SHAPE_FILTER_ALL);
    cpShapeSetUserData(cps, shape);
    shape->cpShape_ = cps;
}

void PhysicsBody::freeCpShapes() {
    for (PhysicsShape* shape : shapes_) {
        if (!shape->cpShape_) continue;
        // A shape has to leave the space before it is freed, or the space would keep a dangling
        // pointer.
        if (world_ && cpSpaceContainsShape(world_->getCpSpace(), shape->cpShape_)) {
            cpSpaceRemoveShape(world_->getCpSpace(), shape->cpShape_);
        }
        cpShapeFree(shape->cpShape_);
        // A null handle marks the shape as unbuilt, which addShape and addToSpace test before
        // building.
        shape->cpShape_ = nullptr;
    }
}

void PhysicsBody::rebuildCpShapes() {
    if (!node_) return;
    const float sx = node_->getScaleX();
    const float sy = node_->getScaleY();
    if (sx == builtScaleX_ && sy == builtScaleY_) return;
    float massDelta = 0.f;
    float momentDelta = 0.f;
    for (PhysicsShape* shape : shapes_) {
        // Only the difference between the two scales is collected, so a mass given through setMass
        // survives: with mass 10 and a shape going from 4 to 16, the result is 22. This must be
        // computed before the built scale is overwritten below.
        massDelta += shape->getMass(sx, sy) - shape->getMass(builtScaleX_, builtScaleY_);
        momentDelta += shape->getMoment(sx, sy) - shape->getMoment(builtScaleX_, builtScaleY_);
    }
    freeCpShapes();
    builtScaleX_ = sx;
    builtScaleY_ = sy;
    for (PhysicsShape* shape : shapes_) {
        buildCpShape(shape);
        if (world_) cpSpaceAddShape(world_->getCpSpace(), shape->cpShape_);
    }
    // A body still on its placeholder mass or moment keeps it whatever the scale.
    if (!massIsDefault_) mass_ += massDelta;
    if (!momentIsDefault_) moment_ += momentDelta;
    applyMassToChipmunk();
}

// --- filter values ------------------------------------------------------------------------------

void PhysicsBody::setCategoryBitmask(std::uint32_t mask) {
    // Masks, friction and group are stored on the shapes, not the body. Setting them on a body
    // without shapes has no effect, and a shape added later keeps its own values.
    for (PhysicsShape* s : shapes_) s->setCategoryBitmask(mask);
}
std::uint32_t PhysicsBody::getCategoryBitmask() const {
    return shapes_.empty() ? 0xFFFFFFFFu : shapes_.front()->getCategoryBitmask();
}
void PhysicsBody::setCollisionBitmask(std::uint32_t mask) {
    for (PhysicsShape* s : shapes_) s->setCollisionBitmask(mask);
}
std::uint32_t PhysicsBody::getCollisionBitmask() const {
    return shapes_.empty() ? 0xFFFFFFFFu : shapes_.front()->getCollisionBitmask();
}
void PhysicsBody::setContactTestBitmask(std::uint32_t mask) {
    for (PhysicsShape* s : shapes_) s->setContactTestBitmask(mask);
}
std::uint32_t PhysicsBody::getContactTestBitmask() const {
    return shapes_.empty() ? 0u : shapes_.front()->getContactTestBitmask();
}
void PhysicsBody::setFriction(float friction) {
    for (PhysicsShape* s : shapes_) s->setFriction(friction);
}

void PhysicsBody::setGroup(int group) {
    for (PhysicsShape* s : shapes_) s->setGroup(group);
}
int PhysicsBody::getGroup() const { return shapes_.empty() ? 0 : shapes_.front()->getGroup(); }

// --- motion settings ----------------------------------------------------------------------------

void PhysicsBody::setDynamic(bool dynamic) {
    if (dynamic_ == dynamic) return;
    // The flag changes at once, so isDynamic and the impulse checks see it even while the Chipmunk
    // change waits. applyType reads the flag when it runs, so switching twice within a step ends
    // on the last value.
    dynamic_ = dynamic;
    RefPtr<PhysicsBody> self(this);
    auto change = [self] { self->applyType(); };
    if (world_)
        world_->runWhenUnlocked(change);
    else
        change();
}

void PhysicsBody::applyType() {
    const cpBodyType wanted = dynamic_ ? CP_BODY_TYPE_DYNAMIC : CP_BODY_TYPE_STATIC;
    if (cpBodyGetType(cpBody_) == wanted) return;
    cpBodySetType(cpBody_, wanted);
    // Chipmunk recomputes a dynamic body's mass from shape densities, which we do not use.
    applyMassToChipmunk();
}

void PhysicsBody::setGravityEnable(bool enable) { gravityEnabled_ = enable; }

void PhysicsBody::setRotationEnable(bool enable) {
    rotationEnabled_ = enable;
    applyMassToChipmunk();
}

void PhysicsBody::setMass(float mass) {
    // The negated comparison also rejects NaN, which fails every ordering test.
    if (!(mass > 0.f) || !std::isfinite(mass)) {
        log::warning("a body's mass must be positive and finite");
        return;
    }
    mass_ = mass;
    massIsDefault_ = false;
    applyMassToChipmunk();
}

void PhysicsBody::setMoment(float moment) {
    if (!(moment > 0.f)) {
        log::warning("a body's moment must be positive");
        return;
    }
    moment_ = moment;
    momentIsDefault_ = false;
    applyMassToChipmunk();
}

void PhysicsBody::applyMassToChipmunk() {
    // Chipmunk refuses mass changes on a static body. The stored values stay as they are and are
    // applied when applyType makes the body dynamic again.
    if (cpBodyGetType(cpBody_) != CP_BODY_TYPE_DYNAMIC) return;
    // Chipmunk aborts on an infinite mass, which a huge density in a shape file gives.
    cpBodySetMass(cpBody_, mass_ > 0.f && std::isfinite(mass_) ? mass_ : kDefaultMass);
    const double moment = moment_ > 0.f ? moment_ : kDefaultMoment;
    // With an infinite moment no torque or contact can change the spin. moment_ itself is
    // untouched, so enabling rotation again restores it.
    cpBodySetMoment(cpBody_, rotationEnabled_ ? moment : INFINITY);
}

// --- state --------------------------------------------------------------------------------------

void PhysicsBody::setVelocity(const Vec2& v) { cpBodySetVelocity(cpBody_, cpv(v.x, v.y)); }

Vec2 PhysicsBody::getVelocity() const {
    const cpVect v = cpBodyGetVelocity(cpBody_);
    return {static_cast<float>(v.x), static_cast<float>(v.y)};
}

Vec2 PhysicsBody::getVelocityAt(const Vec2& point) const {
    const cpVect v = cpBodyGetVelocityAtWorldPoint(cpBody_, cpv(point.x, point.y));
    return {static_cast<float>(v.x), static_cast<float>(v.y)};
}

void PhysicsBody::setAngularVelocity(float w) { cpBodySetAngularVelocity(cpBody_, w); }

float PhysicsBody::getAngularVelocity() const { return static_cast<float>(cpBodyGetAngularVelocity(cpBody_)); }

void PhysicsBody::applyImpulse(const Vec2& impulse, const Vec2& offset) {
    if (!dynamic_) return;
    const cpVect p = cpBodyGetPosition(cpBody_);
    // The offset is added to the body's position without being turned by its angle: a body at
    // (100, 50) with offset (0, 10) is hit at (100, 60) whichever way it faces.
    cpBodyApplyImpulseAtWorldPoint(cpBody_, cpv(impulse.x, impulse.y), cpvadd(p, cpv(offset.x, offset.y)));
}

void PhysicsBody::applyForce(const Vec2& force, const Vec2& offset) {
    if (!dynamic_) return;
    const cpVect p = cpBodyGetPosition(cpBody_);
    cpBodyApplyForceAtWorldPoint(cpBody_, cpv(force.x, force.y), cpvadd(p, cpv(offset.x, offset.y)));
}

void PhysicsBody::resetForces() {
    cpBodySetForce(cpBody_, cpvzero);
    cpBodySetTorque(cpBody_, 0);
}

Vec2 PhysicsBody::getPosition() const {
    const cpVect p = cpBodyGetPosition(cpBody_);
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

void PhysicsBody::setPosition(const Vec2& position) {
    if (node_) {
        // Moving the node first keeps the two together; changing only the Chipmunk body would
        // leave the node behind.
        node_->setPosition(position);
        return;
    }
    cpBodySetPosition(cpBody_, cpv(position.x, position.y));
}

float PhysicsBody::getRotation() const { return toDegreesCw(cpBodyGetAngle(cpBody_)); }

void PhysicsBody::setRotation(float degreesClockwise) {
    if (node_) {
        node_->setRotation(degreesClockwise);
        return;
    }
    cpBodySetAngle(cpBody_, toRadiansCcw(degreesClockwise));
}

// --- space membership (called by the world while unlocked) --------------------------------------

void PhysicsBody::addToSpace(PhysicsWorld* world) {
    world_ = world;
    cpSpace* space = world->getCpSpace();
    cpSpaceAddBody(space, cpBody_);
    for (PhysicsShape* shape : shapes_) {
        // Handles survive removeFromSpace, so a returning body reuses its shapes and only the
        // unbuilt ones are created here.
        if (!shape->cpShape_) buildCpShape(shape);
        cpSpaceAddShape(space, shape->cpShape_);
    }
}

void PhysicsBody::removeFromSpace() {
    if (!world_) return;
    cpSpace* space = world_->getCpSpace();
    for (PhysicsShape* shape : shapes_) {
        // Only what the space really contains is taken out, as Chipmunk aborts on removing a shape
        // it doesn't hold.
        if (shape->cpShape_ && cpSpaceContainsShape(space, shape->cpShape_)) {
            cpSpaceRemoveShape(space, shape->cpShape_);
        }
    }
    if (cpSpaceContainsBody(space, cpBody_)) cpSpaceRemoveBody(space, cpBody_);
    // Cleared last, since the space is reached through the world; from here on, changes apply
    // directly instead of being queued.
    world_ = nullptr;
}

}  // namespace engine
