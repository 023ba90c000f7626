// SPDX-License-Identifier: MIT
#pragma once
// One Chipmunk space per physics scene. Units are design units; bodies use the coordinate space of
// the layer that holds their nodes (all bodies of one world share one parent layer), so moving that
// layer as a camera does not disturb the simulation.
//
// The scene calls step() and deletes the world through virtual calls only, so the core module
// needs no link dependency on this one.
//
// The filter rule, applied when two shapes A and B begin to touch:
//   1. bodies joined by a joint with collision disabled neither collide nor raise a contact;
//   2. a contact is raised only if (A.category & B.contactTest) and (A.contactTest & B.category)
//      are both non-zero;
//   3. they collide if A.group == B.group and that group is positive; if the groups differ or are
//      0, only if (A.category & B.collision) and (B.category & A.collision) are both non-zero;
//      a shared negative group never collides;
//   4. a raised contact runs the contact listeners; any listener answering false cancels the
//      collision (until the two shapes separate).

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

struct cpSpace;

namespace engine {

class EventListenerPhysicsContact;
class Node;
class PhysicsBody;
class PhysicsJoint;
class Scene;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene* scene);
    virtual ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Advances the simulation by dt * speed seconds, then moves every attached node to its body.
    virtual void step(float dt);
    // The halves of step(), for a world whose bodies step on another thread: simulate() touches
    // no node's position; moveNodesToBodies() moves the nodes after the last simulate(), all but
    // those kept apart, which moveNodesApart() moves (the ones another thread draws meanwhile).
    virtual void simulate(float dt);
    virtual void moveNodesToBodies();
    virtual void moveNodesApart();
    void keepNodesApart(std::vector<Node*> nodes) { apart_ = std::move(nodes); }

    void setGravity(const Vec2& gravity);
    Vec2 getGravity() const;
    // Simulation speed factor; 0 freezes the world.
    void setSpeed(float speed) { speed_ = speed; }
    float getSpeed() const { return speed_; }

    Scene* getScene() const { return scene_; }

    // --- bodies -----------------------------------------------------------------------------
    // Bodies normally join through their node entering the scene. Adding one directly (a body
    // without a node, or before the scene runs) is allowed too; removing drops it and its joints.
    void addBody(PhysicsBody* body);
    void removeBody(PhysicsBody* body);
    // Bodies in the space, in the order they joined (the order nodes are updated in).
    const std::vector<PhysicsBody*>& getBodies() const { return bodies_; }

    // --- joints -----------------------------------------------------------------------------
    // The world retains the joint until the world goes away, so a pointer kept by the game stays
    // valid. A joint whose bodies are not both in the space yet waits and enters with them.
    // Removing a joint that is not in this world does nothing. Both are safe inside a contact
    // handler (applied when the step ends).
    void addJoint(PhysicsJoint* joint);
    void removeJoint(PhysicsJoint* joint);
    // Joints in the space, in the order they entered it.
    std::vector<PhysicsJoint*> getJoints() const;

    // --- queries ----------------------------------------------------------------------------
    struct SegmentHit {
        PhysicsBody* body = nullptr;
        Vec2 point;
        Vec2 normal;
        float fraction = 0.f;  // 0 at `from`, 1 at `to`
    };
    // The first shape the segment from `from` to `to`, thickened by `radius`, meets among the
    // bodies `accept` allows (all of them without it): the shapes as the space holds them, so
    // what a wheel would touch. A segment of no thickness can slip between two shapes along an
    // edge they share.
    std::optional<SegmentHit> segmentQueryFirst(const Vec2& from, const Vec2& to, float radius = 0.f,
                                                const std::function<bool(PhysicsBody*)>& accept = {}) const;

    // --- contacts ---------------------------------------------------------------------------
    // Registers a contact listener for `owner` (the world retains both). The listener hears
    // contacts only while the owner is in this world's scene, and is dropped once nothing but the
    // world holds the owner (the owner was removed from the tree). The scene itself may own a
    // listener; it is not retained then.
    void addContactListener(EventListenerPhysicsContact* listener, Node* owner);
    void removeContactListener(EventListenerPhysicsContact* listener);

    // True while Chipmunk steps (inside contact handlers).
    bool isLocked() const;
    // Runs `change` now, or when the current step ends if the space is locked.
    void runWhenUnlocked(std::function<void()> change);

    cpSpace* getCpSpace() const { return space_; }

private:
    struct ContactEntry {
        EventListenerPhysicsContact* listener;
        Node* owner;
        bool ownerRetained;
    };

    friend class PhysicsBody;
    friend struct PhysicsWorldCallbacks;

    void bodyEntered(PhysicsBody* body);
    void bodyLeaving(PhysicsBody* body);
    void enterReadyJoints();
    void detachJoint(PhysicsJoint* joint);
    void dropOrphanedListeners();
    void runDeferred();
    bool dispatchContactBegin(class PhysicsContact& contact);

    Scene* scene_ = nullptr;
    float speed_ = 1.f;
    cpSpace* space_ = nullptr;
    std::vector<PhysicsBody*> bodies_;
    std::vector<PhysicsJoint*> joints_;  // every joint ever added, retained
    std::vector<ContactEntry> listeners_;
    std::vector<std::function<void()>> deferred_;
    bool stepping_ = false;
    bool nodesBehind_ = false;
    bool apartBehind_ = false;
    std::vector<Node*> apart_;
    std::vector<PhysicsBody*> moving_;  // kept between steps: a step allocates nothing
};

}  // namespace engine
