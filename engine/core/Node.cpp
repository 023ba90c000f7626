// SPDX-License-Identifier: MIT
#include "engine/core/Node.h"

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsBody.h"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {
// Keeps a tree of nodes whose parents hold a reference to their children, and carries transforms,
// running state, cleanup and drawing down that tree. Adding a child under a running node enters it
// at once, and removing it exits it before the link is cut. Actions and scheduled steps are not
// stored here but handed to the director's managers with the node as target, so the destructor
// must withdraw them. Arrival numbers from one rising counter settle the order of children with
// equal z.
std::uint64_t nextOrderOfArrival() {
    static std::uint64_t counter = 0;
    return ++counter;
}
// Shares the key space of the node's other steps: a caller's step under this key would be stopped
// by unscheduleUpdate().
const std::string kUpdateKey = "__update";
}  // namespace

Node* Node::create() { return createAutoreleased<Node>(); }

Node::Node() : orderOfArrival_(nextOrderOfArrival()) {}

Node::~Node() {
    Director& director = Director::getInstance();
    // These registrations were made with this node's address as target, so they go before the
    // address becomes invalid.
    director.getScheduler().unscheduleAllForTarget(this);
    director.getActionManager().removeAllActionsFromTarget(this);
    director.getEventDispatcher().removeEventListenersForTarget(this);
    releaseChildrenNow();
    if (physicsBody_) {
        physicsBody_->detachFromNode();
        physicsBody_->release();
        physicsBody_ = nullptr;
    }
}

bool Node::init() { return true; }

void Node::releaseChildrenNow() {
    std::vector<Node*> children;
    // The list is emptied first, so an onExit() that looks at or changes this node's children
    // cannot disturb the loop.
    children.swap(children_);
    for (Node* child : children) {
        if (child->running_) child->onExit();
        child->parent_ = nullptr;
        child->release();
    }
}

// --- transform ---------------------------------------------------------------------------------

void Node::transformChanged() {
    // The body hears of the move before the subclass hook runs, so the hook finds it already
    // notified.
    if (physicsBody_) physicsBody_->onNodeTransformChanged();
    onTransformChanged();
}

void Node::setPosition(const Vec2& position) {
    position_ = position;
    transformChanged();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchor_ = anchor;
    transformChanged();
}

Vec2 Node::getAnchorPointInPoints() const { return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height}; }

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    transformChanged();
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    transformChanged();
}

void Node::setScale(float scale) {
    scaleX_ = scaleY_ = scale;
    transformChanged();
}

void Node::setScaleX(float sx) {
    scaleX_ = sx;
    transformChanged();
}

void Node::setScaleY(float sy) {
    scaleY_ = sy;
    transformChanged();
}

void Node::setRotation(float degreesClockwise) {
    rotation_ = degreesClockwise;
    transformChanged();
}

void Node::setPositionAndRotationFromPhysics(const Vec2& position, float degreesClockwise) {
    // Writes the fields directly: going through setPosition() or setRotation() would report the
    // move back to the body that caused it. Subclass overrides of those setters are therefore
    // skipped, and only onTransformChanged() tells them.
    position_ = position;
    rotation_ = degreesClockwise;
    onTransformChanged();
}

AffineTransform Node::getNodeToParentTransform() const {
    // The rightmost factor acts first: anchor shift, scale, rotation, then position. With size
    // 100x50, anchor (0.5, 0.5), scale 2, no rotation and position (10, 20), the content corner
    // (0, 0) goes to (-50, -25), then (-100, -50), and ends at (-90, -30). Factors that would
    // change nothing are left out.
    AffineTransform t = AffineTransform::translation(position_.x, position_.y);
    // Node angles are clockwise and the matrix helper's are counter-clockwise, hence the minus
    // sign.
    if (rotation_ != 0.f) t = t * AffineTransform::rotationCCW(-rotation_);
    if (scaleX_ != 1.f || scaleY_ != 1.f) t = t * AffineTransform::scaling(scaleX_, scaleY_);
    if (!ignoreAnchor_) {
        const Vec2 a = getAnchorPointInPoints();
        if (a.x != 0.f || a.y != 0.f) t = t * AffineTransform::translation(-a.x, -a.y);
    }
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor is multiplied on the left, so a point passes through the nearest parent first
    // and the root last. Nothing is cached; the cost grows with depth.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Rect Node::getBoundingBox() const {
    return transformRect(Rect(0.f, 0.f, contentSize_.width, contentSize_.height), getNodeToParentTransform());
}

// --- hierarchy ---------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

// The shorter overloads pass on the z-order and tag the child already has, so setting them before
// adding works.
void Node::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child ? child->tag_ : INVALID_TAG); }

void Node::addChild(Node* child, int localZOrder, int tag) {
    assert(child && "addChild needs a node");
    assert(child->parent_ == nullptr && "The child already has a parent: remove it from there first.");
    assert(child != this && "A node cannot be its own child.");
    // With NDEBUG the asserts above vanish, and the same cases are then ignored.
    if (!child || child->parent_ || child == this) return;
    // This is the parent's own reference; it outlives the one a factory left in the release pool.
    child->retain();
    child->tag_ = tag;
    insertChild(child, localZOrder);
    // Comes last, so onEnter() already sees the parent, tag and z-order.
    if (running_) child->onEnter();
}

void Node::insertChild(Node* child, int localZOrder) {
    child->localZOrder_ = localZOrder;
    // A node added again gets a new number and so lands behind no one: it draws after its peers of
    // equal z.
    child->orderOfArrival_ = nextOrderOfArrival();
    child->parent_ = this;
    children_.push_back(child);
    childrenDirty_ = true;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    // Exit and cleanup run while the child is still linked, so their overrides can reach the
    // parent. The search comes after them because they may change children_ and invalidate an
    // iterator.
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
    // The parent's reference goes at the end of the frame: the caller may be running inside
    // the child (a button removing its own layer).
    child->autorelease();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // detachChild() erases from children_, so the loop walks a copy. The parent check skips a
    // child that a callback has already removed; its pointer stays valid because the release is
    // deferred.
    const std::vector<Node*> copy = children_;
    for (Node* child : copy)
        if (child->parent_ == this) detachChild(child, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    // Compares arrival numbers because children_ may already be sorted by z. If A (z 5) was added
    // before B (z 0) with the same tag, B comes first in the sorted list but A is returned.
    Node* found = nullptr;
    for (Node* child : children_)
        if (child->tag_ == tag && (!found || child->orderOfArrival_ < found->orderOfArrival_)) found = child;
    return found;
}

const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

void Node::sortChildrenIfNeeded() const {
    // Sorting waits until the order is needed, so adding many children costs one sort. The list
    // and flag are mutable to allow this from const getters.
    if (!childrenDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenDirty_ = false;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // The topmost ancestor decides: a detached subtree ends at a plain node, and the cast gives
    // nullptr.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::setLocalZOrder(int z) {
    // Setting the same z again keeps the child's place among its peers.
    if (z == localZOrder_) return;
    localZOrder_ = z;
    // A reordered child counts as the newest among its z peers.
    orderOfArrival_ = nextOrderOfArrival();
    if (parent_) parent_->childrenDirty_ = true;
}

void Node::onEnter() { setRunningRecursive(true); }

void Node::onExit() { setRunningRecursive(false); }

void Node::setRunningRecursive(bool running) {
    // Children may be added or removed by their own onEnter/onExit: walk a retained copy.
    std::vector<RefPtr<Node>> copy(children_.begin(), children_.end());
    if (running) {
        // Set before the children enter, so a child added by a callback is entered by addChild()
        // although it is not in the copy. The running_ test below keeps a child from entering
        // twice.
        running_ = true;
        if (physicsBody_) physicsBody_->onNodeEnter();
        for (auto& child : copy)
            if (child->parent_ == this && !child->running_) child->onEnter();
    } else {
        // Exit mirrors enter: children leave first, then the body, and the flag falls last.
        for (auto& child : copy)
            if (child->parent_ == this && child->running_) child->onExit();
        if (physicsBody_) physicsBody_->onNodeExit();
        running_ = false;
    }
}

// --- actions -----------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    Director::getInstance().getActionManager().addAction(action, this);
    return action;
}

void Node::stopAllActions() { Director::getInstance().getActionManager().removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) {
    // An action that targets another node is left alone.
    if (action && action->getTarget() == this) Director::getInstance().getActionManager().removeAction(action);
}

std::size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance().getActionManager().getNumberOfRunningActionsInTarget(this);
}

// --- scheduled steps ---------------------------------------------------------------------------

void Node::schedule(const StepCallback& callback, const std::string& key) {
    Director::getInstance().getScheduler().schedule(this, key, callback, 0, false);
}

void Node::schedule(const StepCallback& callback, float interval, const std::string& key) {
    Director::getInstance().getScheduler().schedule(this, key, callback, Scheduler::framesForInterval(interval), false);
}

void Node::scheduleOnce(const StepCallback& callback, float delay, const std::string& key) {
    // A zero delay still waits for the next frame.
    const int frames = std::max(1, Scheduler::framesForInterval(delay));
    Director::getInstance().getScheduler().schedule(this, key, callback, frames, true);
}

void Node::unschedule(const std::string& key) { Director::getInstance().getScheduler().unschedule(this, key); }

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance().getScheduler().isScheduled(this, key);
}

void Node::scheduleUpdate() {
    // The callback holds a bare pointer to this node; the unscheduling in the destructor keeps it
    // from being called later.
    Director::getInstance().getScheduler().schedule(
        this, kUpdateKey, [this](float dt) { update(dt); }, 0, false);
}

void Node::unscheduleUpdate() { unschedule(kUpdateKey); }

void Node::unscheduleAllCallbacks() { Director::getInstance().getScheduler().unscheduleAllForTarget(this); }

void Node::update(float) {}

void Node::onVisibleRectChanged(const Rect& visible) {
    // A copy: laying out may add or remove children.
    const std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (const RefPtr<Node>& child : children) child->onVisibleRectChanged(visible);
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    // Cleaning up a child may change the list, so a retained copy keeps the loop and the children
    // valid.
    std::vector<RefPtr<Node>> copy(children_.begin(), children_.end());
    for (auto& child : copy) child->cleanup();
}

// --- physics -----------------------------------------------------------------------------------

void Node::setPhysicsBody(PhysicsBody* body) {
    if (body == physicsBody_) return;
    // The new body is retained before the old one is released, in case releasing the old one would
    // drop the last other reference to it.
    if (body) body->retain();
    if (physicsBody_) {
        // Enter and exit calls to the body are paired with the running state; a node that is not
        // running only attaches, and setRunningRecursive() enters the body later.
        if (running_) physicsBody_->onNodeExit();
        physicsBody_->detachFromNode();
        physicsBody_->release();
    }
    physicsBody_ = body;
    if (physicsBody_) {
        physicsBody_->attachToNode(this);
        if (running_) physicsBody_->onNodeEnter();
    }
}

// --- drawing -----------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    // Hides the whole subtree, since the children are visited only from here.
    if (!visible_) return;
    const AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
    sortChildrenIfNeeded();
    std::size_t i = 0;
    // Children with negative z draw behind the node's own content, the rest in front: z values -1,
    // 0 and 2 give -1, the node, 0, 2. The sort above must come first, as the loop stops at the
    // first child that is not negative.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) children_[i]->visit(renderer, toWorld);
    draw(renderer, toWorld);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, toWorld);
}

void Node::draw(Renderer&, const AffineTransform&) {}

}  // namespace engine
