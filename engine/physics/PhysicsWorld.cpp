// SPDX-License-Identifier: MIT
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsShape.h"

#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace {

// Debian's Chipmunk is a debug build that greets stdout from the first cpSpaceNew; the game's
// stdout carries its JSON report, so the greeting goes to /dev/null.
cpSpace* newQuietSpace() {
    // Text already buffered must reach the real stdout before the switch, or it would end up in
    // /dev/null.
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (saved >= 0 && null >= 0) dup2(null, STDOUT_FILENO);
    cpSpace* space = cpSpaceNew();
    // The greeting may still sit in the stdio buffer; flushing before the descriptor is put back
    // keeps it out of the real stdout.
    std::fflush(stdout);
    if (saved >= 0 && null >= 0) dup2(saved, STDOUT_FILENO);
    if (null >= 0) close(null);
    if (saved >= 0) close(saved);
    return space;
}

// A shared non-zero group decides alone: two shapes in group 3 collide and two in group -3 do not,
// whatever their masks. Otherwise the test runs in both directions: category 1 with collision mask
// 2 against category 2 with collision mask 1 collides, but a collision mask of 0 on either side
// stops it.
bool shouldCollide(const PhysicsShape& a, const PhysicsShape& b) {
    if (a.getGroup() != 0 && a.getGroup() == b.getGroup()) return a.getGroup() > 0;
    return (a.getCategoryBitmask() & b.getCollisionBitmask()) != 0 &&
           (b.getCategoryBitmask() & a.getCollisionBitmask()) != 0;
}

// Groups play no part here, and both shapes must test for the other's category. As a new shape has
// contact-test mask 0, no contact is raised until both masks are set.
bool raisesContact(const PhysicsShape& a, const PhysicsShape& b) {
    return (a.getCategoryBitmask() & b.getContactTestBitmask()) != 0 &&
           (a.getContactTestBitmask() & b.getCategoryBitmask()) != 0;
}

}  // namespace

struct PhysicsWorldCallbacks {
    // Joint collision switches are Chipmunk's own (the pair never reaches this handler).
    static cpBool begin(cpArbiter* arb, cpSpace*, cpDataPointer data) {
        auto* world = static_cast<PhysicsWorld*>(data);
        CP_ARBITER_GET_SHAPES(arb, cpa, cpb);
        auto* a = static_cast<PhysicsShape*>(cpShapeGetUserData(cpa));
        auto* b = static_cast<PhysicsShape*>(cpShapeGetUserData(cpb));
        if (!a || !b) return cpTrue;
        const bool collide = shouldCollide(*a, *b);
        if (!raisesContact(*a, *b)) return collide;
        PhysicsContact contact(a, b);
        // Asked even when the pair does not collide, so two shapes can report a touch and still
        // pass through each other. A listener can cancel a collision but not force one.
        const bool accepted = world->dispatchContactBegin(contact);
        return collide && accepted;
    }
};

PhysicsWorld::PhysicsWorld(Scene* scene) : scene_(scene) {
    space_ = newQuietSpace();
    cpSpaceSetUserData(space_, this);
    cpSpaceSetGravity(space_, cpv(0, -100));
    cpCollisionHandler* handler = cpSpaceAddDefaultCollisionHandler(space_);
    handler->beginFunc = &PhysicsWorldCallbacks::begin;
    handler->userData = this;
}

PhysicsWorld::~PhysicsWorld() {
    // Order matters: active constraints leave the space first, then the bodies, and the joints are
    // released only afterwards, since their destructors free the constraints and may drop the last
    // hold on a body. The space is freed last because the removals above work on it.
    for (PhysicsJoint* joint : joints_) {
        if (joint->active_) cpSpaceRemoveConstraint(space_, joint->constraint_);
        joint->active_ = false;
        joint->world_ = nullptr;
    }
    for (PhysicsBody* body : bodies_) {
        body->removeFromSpace();
        body->release();
    }
    bodies_.clear();
    for (PhysicsJoint* joint : joints_) joint->release();
    joints_.clear();
    for (ContactEntry& entry : listeners_) {
        entry.listener->release();
        if (entry.ownerRetained) entry.owner->release();
    }
    listeners_.clear();
    cpSpaceFree(space_);
}

void PhysicsWorld::setGravity(const Vec2& gravity) { cpSpaceSetGravity(space_, cpv(gravity.x, gravity.y)); }

Vec2 PhysicsWorld::getGravity() const {
    const cpVect g = cpSpaceGetGravity(space_);
    return {static_cast<float>(g.x), static_cast<float>(g.y)};
}

bool PhysicsWorld::isLocked() const { return cpSpaceIsLocked(space_); }

void PhysicsWorld::runWhenUnlocked(std::function<void()> change) {
    // Chipmunk forbids adding or removing objects while it steps, so such changes wait for
    // runDeferred; outside a step they run before this call returns.
    if (isLocked())
        deferred_.push_back(std::move(change));
    else
        change();
}

void PhysicsWorld::runDeferred() {
    // A deferred change may queue more; they run in the order requested.
    for (std::size_t i = 0; i < deferred_.size(); ++i) {
        // Moved out before the call, because a change that queues another may make the vector
        // reallocate under the function being run.
        auto change = std::move(deferred_[i]);
        change();
    }
    deferred_.clear();
}

void PhysicsWorld::step(float dt) {
    // Nodes follow only after the simulation, in two passes: first those outside apart_, then
    // those in it. If simulate returns early, the passes act only on flags left from before.
    simulate(dt);
    moveNodesToBodies();
    moveNodesApart();
}

void PhysicsWorld::simulate(float dt) {
    // Written so that a NaN dt is refused too. The step length is dt * speed_: dt 0.02 at speed
    // 0.5 advances the space by 0.01.
    if (speed_ == 0.f || !(dt > 0.f)) return;
    dropOrphanedListeners();
    cpSpaceStep(space_, static_cast<double>(dt) * speed_);
    runDeferred();
    nodesBehind_ = true;
    apartBehind_ = true;
}

void PhysicsWorld::moveNodesToBodies() {
    if (!nodesBehind_) return;
    nodesBehind_ = false;
    // A copy: moving a node may add or remove bodies.
    moving_.assign(bodies_.begin(), bodies_.end());
    for (PhysicsBody* body : moving_) {
        Node* node = body->getNode();
        if (!node || !body->isDynamic() || body->getWorld() != this) continue;
        // Nodes in apart_ are left to moveNodesApart, which has its own flag.
        if (!apart_.empty() && std::find(apart_.begin(), apart_.end(), node) != apart_.end()) continue;
        node->setPositionAndRotationFromPhysics(body->getPosition(), body->getRotation());
    }
}

void PhysicsWorld::moveNodesApart() {
    if (!apartBehind_) return;
    apartBehind_ = false;
    for (Node* node : apart_) {
        PhysicsBody* body = node->getPhysicsBody();
        if (!body || !body->isDynamic() || body->getWorld() != this) continue;
        node->setPositionAndRotationFromPhysics(body->getPosition(), body->getRotation());
    }
}

// --- bodies -------------------------------------------------------------------------------------

void PhysicsWorld::addBody(PhysicsBody* body) {
    if (!body) return;
    RefPtr<PhysicsBody> keep(body);
    runWhenUnlocked([this, keep] {
        PhysicsBody* b = keep.get();
        // Checked when the change runs, not when it is asked for: two calls during one step add
        // the body once.
        if (b->world_ == this) return;
        if (b->world_) b->world_->removeBody(b);
        b->retain();
        bodies_.push_back(b);
        b->addToSpace(this);
        // Comes after addToSpace because a joint goes live only once both its bodies are in this
        // world.
        bodyEntered(b);
    });
}

void PhysicsWorld::removeBody(PhysicsBody* body) {
    if (!body) return;
    RefPtr<PhysicsBody> keep(body);
    runWhenUnlocked([this, keep] {
        PhysicsBody* b = keep.get();
        if (b->world_ != this) return;
        // Joints are detached while the body is still in the space, so no constraint is left
        // acting on a body that has gone.
        bodyLeaving(b);
        b->removeFromSpace();
        bodies_.erase(std::find(bodies_.begin(), bodies_.end(), b));
        b->release();
    });
}

void PhysicsWorld::bodyEntered(PhysicsBody*) { enterReadyJoints(); }

void PhysicsWorld::bodyLeaving(PhysicsBody* body) {
    // A joint never outlives its body's stay in the space: removing a node removes its joints.
    for (PhysicsJoint* joint : joints_) {
        if (joint->world_ == this && (joint->bodyA_ == body || joint->bodyB_ == body)) {
            detachJoint(joint);
        }
    }
}

// --- joints -------------------------------------------------------------------------------------

void PhysicsWorld::addJoint(PhysicsJoint* joint) {
    if (!joint) return;
    if (joint->world_ && joint->world_ != this) {
        log::warning("a joint can be in one physics world only");
        return;
    }
    // Searched first so that adding a joint again takes no second reference; the destructor
    // releases one per entry.
    if (std::find(joints_.begin(), joints_.end(), joint) == joints_.end()) {
        joint->retain();
        joints_.push_back(joint);
    }
    // Set at once, even in a locked space, so getWorld answers right away; the constraint itself
    // enters later. If body A is present and B is not, the joint waits until addBody(B) reaches
    // bodyEntered.
    joint->world_ = this;
    runWhenUnlocked([this] { enterReadyJoints(); });
}

void PhysicsWorld::removeJoint(PhysicsJoint* joint) {
    if (!joint || joint->world_ != this) return;
    // Retained by joints_, so the pointer stays valid until the deferred removal runs.
    if (isLocked()) {
        runWhenUnlocked([this, joint] {
            // The check covers a joint that was detached after the request, for example by its
            // body leaving or by a second removeJoint call.
            if (joint->world_ == this) detachJoint(joint);
        });
        return;
    }
    detachJoint(joint);
}

void PhysicsWorld::detachJoint(PhysicsJoint* joint) {
    if (joint->active_) cpSpaceRemoveConstraint(space_, joint->constraint_);
    joint->active_ = false;
    joint->world_ = nullptr;
}

void PhysicsWorld::enterReadyJoints() {
    for (PhysicsJoint* joint : joints_) {
        // Skipping active joints matters because this scan runs again whenever a body enters, and
        // a constraint may be added to a space only once.
        if (joint->world_ != this || joint->active_) continue;
        if (joint->bodyA_->world_ != this || joint->bodyB_->world_ != this) continue;
        cpSpaceAddConstraint(space_, joint->constraint_);
        joint->active_ = true;
    }
}

std::vector<PhysicsJoint*> PhysicsWorld::getJoints() const {
    std::vector<PhysicsJoint*> active;
    for (PhysicsJoint* joint : joints_) {
        if (joint->active_) active.push_back(joint);
    }
    return active;
}

// --- contacts -----------------------------------------------------------------------------------

void PhysicsWorld::addContactListener(EventListenerPhysicsContact* listener, Node* owner) {
    if (!listener || !owner) return;
    listener->retain();
    // The scene owns this world; retaining it would keep both alive forever.
    const bool retainOwner = owner != static_cast<Node*>(scene_);
    if (retainOwner) owner->retain();
    // The same listener may be entered twice and is then called twice per contact;
    // removeContactListener takes out the first match only.
    listeners_.push_back({listener, owner, retainOwner});
}

void PhysicsWorld::removeContactListener(EventListenerPhysicsContact* listener) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        if (it->listener != listener) continue;
        // Copied and erased before the releases, since a release can run destructors that come
        // back to the listener list.
        ContactEntry entry = *it;
        listeners_.erase(it);
        entry.listener->release();
        if (entry.ownerRetained) entry.owner->release();
        return;
    }
}

void PhysicsWorld::dropOrphanedListeners() {
    for (std::size_t i = 0; i < listeners_.size();) {
        ContactEntry entry = listeners_[i];
        // A count of 1 means that this entry holds the last reference, so nothing else uses the
        // owner any more. The scene is not retained and so is not tested.
        if (entry.ownerRetained && entry.owner->getReferenceCount() == 1) {
            listeners_.erase(listeners_.begin() + static_cast<std::ptrdiff_t>(i));
            entry.listener->release();
            entry.owner->release();
        } else {
            ++i;
        }
    }
}

bool PhysicsWorld::dispatchContactBegin(PhysicsContact& contact) {
    // Listeners may add or remove listeners while we walk; keep them alive over the call.
    std::vector<ContactEntry> entries = listeners_;
    for (ContactEntry& entry : entries) {
        entry.listener->retain();
        if (entry.ownerRetained) entry.owner->retain();
    }
    bool accepted = true;
    for (ContactEntry& entry : entries) {
        // An owner outside this scene silences its listener without removing it.
        const bool ownerHere = !scene_ || entry.owner == static_cast<Node*>(scene_) ||
                               entry.owner->getScene() == scene_;
        if (ownerHere && entry.listener->onContactBegin) {
            // There is no early exit: with answers true, false, true all three listeners are
            // called and the result is false. A listener removed by an earlier one is still called
            // for this contact, as the walk uses the copy.
            if (!entry.listener->onContactBegin(contact)) accepted = false;
        }
    }
    for (ContactEntry& entry : entries) {
        entry.listener->release();
        if (entry.ownerRetained) entry.owner->release();
    }
    return accepted;
}

EventListenerPhysicsContact* EventListenerPhysicsContact::create() {
    auto* listener = new EventListenerPhysicsContact();
    listener->autorelease();
    return listener;
}

std::optional<PhysicsWorld::SegmentHit> PhysicsWorld::segmentQueryFirst(
    const Vec2& from, const Vec2& to, float radius, const std::function<bool(PhysicsBody*)>& accept) const {
    struct Search {
        const std::function<bool(PhysicsBody*)>* accept;
        std::optional<SegmentHit> best;
    } search{&accept, std::nullopt};
    auto visit = [](cpShape* cps, cpVect point, cpVect normal, cpFloat alpha, void* data) {
        auto* s = static_cast<Search*>(data);
        auto* shape = static_cast<PhysicsShape*>(cpShapeGetUserData(cps));
        PhysicsBody* body = shape ? shape->getBody() : nullptr;
        // Chipmunk shapes without a PhysicsShape or a body are passed over; an empty accept takes
        // any body.
        if (!body || (*s->accept && !(*s->accept)(body))) return;
        // Chipmunk reports hits in no set order, so the smallest fraction wins (0 at from, 1 at
        // to): hits at 0.7, 0.3 and 0.5 leave 0.3.
        if (s->best && s->best->fraction <= alpha) return;
        s->best = SegmentHit{body, Vec2(static_cast<float>(point.x), static_cast<float>(point.y)),
                             Vec2(static_cast<float>(normal.x), static_cast<float>(normal.y)),
                             static_cast<float>(alpha)};
    };
    // The engine's masks live on PhysicsShape, so Chipmunk's filter lets all shapes through and
    // the caller sorts out bodies with accept. Chipmunk takes a plain function pointer, which is
    // why the lambda captures nothing and its state travels through the data pointer.
    cpSpaceSegmentQuery(space_, cpv(from.x, from.y), cpv(to.x, to.y), radius, CP_SHAPE_FILTER_ALL, visit, &search);
    return search.best;
}

}  // namespace engine
