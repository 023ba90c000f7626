#pragma once
// A rigid body attached to a node. The body sits at the node's anchor point; its shapes are in the
// body's local frame and scale with the node's scale. After each step the node takes the body's
// position and rotation; moving or rotating the node moves the body.
//
// The node calls the hooks below through virtual calls only, so the core module needs no link
// dependency on the physics module.

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Node;

class PhysicsBody : public Ref {
public:
    ~PhysicsBody() override;

    Node* getNode() const { return node_; }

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

protected:
    PhysicsBody();
    Node* node_ = nullptr;
};

}  // namespace engine
