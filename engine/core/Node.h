// SPDX-License-Identifier: MIT
#pragma once
// The scene-graph node: transform, children, tags, actions, scheduled steps, optional physics body.
//
// Position is where the anchor point sits in the parent (design units). Anchor is a fraction of the
// content size. Rotation is in degrees, clockwise positive. Negative scales mirror. Children draw
// sorted by local z-order; equal z keeps insertion order. Tags default to -1 (untagged).

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Action;
class PhysicsBody;
class Renderer;
class Scene;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    ~Node() override;
    virtual bool init();

    // --- transform -------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    // Anchor in content units (anchor * content size).
    Vec2 getAnchorPointInPoints() const;

    // When true (layers, scenes, menus) the anchor does not offset the node: position is its origin.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float scale);  // both axes
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // The x scale; meaningful when both are equal.
    float getScale() const { return scaleX_; }

    virtual void setRotation(float degreesClockwise);
    float getRotation() const { return rotation_; }

    // Parent-space transform of this node's content space.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Axis-aligned box of the transformed content rect, in the parent's space.
    Rect getBoundingBox() const;

    // --- appearance ------------------------------------------------------------------------
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }
    virtual void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
    std::uint8_t getOpacity() const { return opacity_; }

    // --- hierarchy -------------------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    // Removal drops the parent's reference at the end of the frame, so a callback may remove
    // its own node. With cleanup, the child's actions and scheduled steps stop (recursively).
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);

    // The first child (in insertion order) carrying the tag, or nullptr.
    Node* getChildByTag(int tag) const;
    // Children in draw order (sorted by z, then insertion order).
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // The scene this node is attached to, or nullptr.
    Scene* getScene() const;

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // True between onEnter and onExit (attached, directly or not, to the running scene).
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();

    // --- actions (engine/core/Action.h) ------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    std::size_t getNumberOfRunningActions() const;

    // --- scheduled steps (run by the director's scheduler in fixed 1/60 s frames) ------------
    using StepCallback = std::function<void(float dt)>;
    // Every frame.
    void schedule(const StepCallback& callback, const std::string& key);
    // Every `interval` seconds, counted in whole fixed frames (1 s = every 60th frame).
    void schedule(const StepCallback& callback, float interval, const std::string& key);
    void scheduleOnce(const StepCallback& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Per-frame call of the virtual update().
    void scheduleUpdate();
    void unscheduleUpdate();
    void unscheduleAllCallbacks();
    virtual void update(float dt);

    // Stops actions and scheduled steps of this node and all its descendants.
    virtual void cleanup();

    // The part of the design area the frame shows has changed (a resize). Screens lay themselves
    // out again here; the default passes it on to the children.
    virtual void onVisibleRectChanged(const Rect& visible);

    // --- physics (engine/physics) ----------------------------------------------------------
    // The node retains the body; the body follows the node's anchor point. nullptr detaches.
    virtual void setPhysicsBody(PhysicsBody* body);
    PhysicsBody* getPhysicsBody() const { return physicsBody_; }
    // Called by the physics world after a step: take the body's pose without moving the body back.
    void setPositionAndRotationFromPhysics(const Vec2& position, float degreesClockwise);

    // --- drawing ----------------------------------------------------------------------------
    // Draws this node (if visible) and its children; `parentToWorld` maps the parent's space.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    // Draws the node's own content; `nodeToWorld` maps content space to world (design) space.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);

protected:
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    Node();
    // Hook for subclasses whose content depends on the transform (e.g. physics sync).
    virtual void onTransformChanged() {}
    // Drops every child at once (destructors that must outlive their children's bodies).
    void releaseChildrenNow();

private:
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, bool cleanup);
    void sortChildrenIfNeeded() const;
    void setRunningRecursive(bool running);
    void transformChanged();

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.f;
    float scaleY_ = 1.f;
    float rotation_ = 0.f;
    bool ignoreAnchor_ = false;
    bool visible_ = true;
    bool running_ = false;
    Color3B color_;
    std::uint8_t opacity_ = 255;

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenDirty_ = false;
    int localZOrder_ = 0;
    std::uint64_t orderOfArrival_ = 0;
    int tag_ = INVALID_TAG;
    std::string name_;

    PhysicsBody* physicsBody_ = nullptr;
};

}  // namespace engine
