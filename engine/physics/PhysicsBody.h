// SPDX-License-Identifier: MIT
#pragma once
// A rigid body attached to a node. The body sits at the node's anchor point; its shapes are in the
// body's local frame and scale with the node's scale. After each step the node takes the body's
// position and rotation; moving or rotating the node moves the body.
//
// The node calls the hooks below through virtual calls only, so the core module needs no link
// dependency on the physics module.
//
// Units: design units, seconds, degrees clockwise for rotation (Node's convention); angular
// velocity is in radians per second, counter-clockwise positive (Chipmunk's).
//
// Changes Chipmunk forbids while the space steps (adding or removing shapes, changing the body
// type, joining or leaving the space) are deferred until the step ends when requested from a
// contact handler; masks, tags, mass, velocity and the like apply at once.

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsShape.h"

#include <cstdint>
#include <vector>

struct cpBody;

namespace engine {

class Node;
class PhysicsWorld;

class PhysicsBody : public Ref {
public:
    // An empty dynamic body (mass 1, moment 200 until shapes add theirs), gravity and rotation on.
    static PhysicsBody* create();
    ~PhysicsBody() override;

    Node* getNode() const { return node_; }
    // The world whose space holds this body, or nullptr.
    PhysicsWorld* getWorld() const { return world_; }

    // --- hooks called by Node ---------------------------------------------------------------
    // The node now carries this body (the node holds a reference).
    virtual void attachToNode(Node* node);
    // The node dropped this body: leave the world, forget the node.
    virtual void detachFromNode();
    // The node entered / left a running scene: join / leave that scene's physics world.
    virtual void onNodeEnter();
    virtual void onNodeExit();
    // Position, rotation, scale or anchor of the node were set by the game (not by a physics step).
    virtual void onNodeTransformChanged();

    // --- shapes -----------------------------------------------------------------------------
    // Retains the shape. With addMassAndMoment its mass (density x scaled area) and moment are
    // added to the body's. nullptr or a shape of another body is refused.
    void addShape(PhysicsShape* shape, bool addMassAndMoment = true);
    const std::vector<PhysicsShape*>& getShapes() const { return shapes_; }
    PhysicsShape* getShape(int tag) const;  // first shape with the tag, or nullptr

    // Apply to every shape; the getters read the first shape (defaults when there is none).
    void setCategoryBitmask(std::uint32_t mask);
    std::uint32_t getCategoryBitmask() const;
    void setCollisionBitmask(std::uint32_t mask);
    std::uint32_t getCollisionBitmask() const;
    void setContactTestBitmask(std::uint32_t mask);
    std::uint32_t getContactTestBitmask() const;
    void setGroup(int group);
    int getGroup() const;
    void setFriction(float friction);

    // --- motion settings --------------------------------------------------------------------
    void setDynamic(bool dynamic);  // false: static, never moves under forces
    bool isDynamic() const { return dynamic_; }
    void setGravityEnable(bool enable);
    bool isGravityEnabled() const { return gravityEnabled_; }
    void setRotationEnable(bool enable);
    bool isRotationEnabled() const { return rotationEnabled_; }
    // Fraction of velocity lost per second, applied as v *= 1 / (1 + dt * damping).
    void setLinearDamping(float damping) { linearDamping_ = damping; }
    float getLinearDamping() const { return linearDamping_; }
    void setAngularDamping(float damping) { angularDamping_ = damping; }
    float getAngularDamping() const { return angularDamping_; }
    // Caps on |velocity| (design units/s) and |angular velocity| (rad/s); infinite by default.
    void setVelocityLimit(float limit) { velocityLimit_ = limit; }
    float getVelocityLimit() const { return velocityLimit_; }
    void setAngularVelocityLimit(float limit) { angularVelocityLimit_ = limit; }
    float getAngularVelocityLimit() const { return angularVelocityLimit_; }

    // Mass and moment of inertia about the body origin. setMass/setMoment replace the value;
    // addShape and scale changes add to it.
    void setMass(float mass);
    float getMass() const { return mass_; }
    void setMoment(float moment);
    float getMoment() const { return moment_; }

    // --- state ------------------------------------------------------------------------------
    void setVelocity(const Vec2& velocity);
    Vec2 getVelocity() const;
    // The velocity of the body's material at `point` (the space's coordinates): its spin adds to it.
    Vec2 getVelocityAt(const Vec2& point) const;
    void setAngularVelocity(float radiansPerSecond);  // counter-clockwise positive
    float getAngularVelocity() const;
    // Impulse in design units x mass / s, applied at `offset` from the body origin (world axes).
    void applyImpulse(const Vec2& impulse, const Vec2& offset = Vec2());
    void applyForce(const Vec2& force, const Vec2& offset = Vec2());
    void resetForces();

    // Position in the parent layer's space; rotation in degrees clockwise. With a node these move
    // the node (and so the body).
    Vec2 getPosition() const;
    void setPosition(const Vec2& position);
    float getRotation() const;
    void setRotation(float degreesClockwise);

    // Chipmunk handle, for the world and joints.
    cpBody* getCpBody() const { return cpBody_; }

protected:
    PhysicsBody();

private:
    friend class PhysicsWorld;

    // Joining and leaving a world's space, run only while the space is unlocked.
    void addToSpace(PhysicsWorld* world);
    void removeFromSpace();
    void buildCpShape(PhysicsShape* shape);
    void freeCpShapes();
    void rebuildCpShapes();
    void applyMassToChipmunk();
    void applyType();
    void syncFromNode();

    Node* node_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    cpBody* cpBody_ = nullptr;
    std::vector<PhysicsShape*> shapes_;
    bool dynamic_ = true;
    bool gravityEnabled_ = true;
    bool rotationEnabled_ = true;
    bool massIsDefault_ = true;
    bool momentIsDefault_ = true;
    float mass_ = 1.f;
    float moment_ = 200.f;
    float linearDamping_ = 0.f;
    float angularDamping_ = 0.f;
    float velocityLimit_;
    float angularVelocityLimit_;
    // Node scale the Chipmunk shapes were built with.
    float builtScaleX_ = 1.f;
    float builtScaleY_ = 1.f;
};

}  // namespace engine
