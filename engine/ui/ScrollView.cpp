// SPDX-License-Identifier: MIT
#include "engine/ui/ScrollView.h"

#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Shows part of a larger container node through a clipped window and moves that container by drag,
// wheel or request. Children added to the view go into the container, whose position is the scroll
// offset. A touch is first only watched; past a threshold along a scrolling axis it becomes a drag
// and is taken from the other listeners. With bounce on, a drag may pull the content past its
// edges, and the release schedules steps that bring it back. Those steps run under this one key,
// so a new touch, a wheel roll or scrollToShow() can stop them.
const char* const kBounceKey = "scrollview.bounce";
}

ScrollView* ScrollView::create() { return createAutoreleased<ScrollView>(); }

bool ScrollView::init() {
    setAnchorPoint({0.5f, 0.5f});
    container_ = Node::create();
    container_->setAnchorPoint({0, 0});
    // The base method is named because this class's addChild() forwards to the container, which
    // would then be added to itself.
    Node::addChild(container_);

    listener_ = EventListenerTouchOneByOne::create();
    // Hears touches before the menus inside it and lets them through until a drag starts.
    listener_->setCapturing(true);
    listener_->setSwallowTouches(false);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](Touch*, Event*) { onTouchEnded(); };
    // A cancelled touch ends like a released one, so tracking_ is cleared and content left past an
    // edge still returns.
    listener_->onTouchCancelled = [this](Touch*, Event*) { onTouchEnded(); };
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_, this);

    auto* wheel = EventListenerScroll::create();
    wheel->onScroll = [this](float dx, float dy, Event* event) {
        // An unused roll passes on to other listeners.
        if (onScroll(dx, dy)) event->stopPropagation();
    };
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(wheel, this);
    return true;
}

bool ScrollView::onScroll(float dx, float dy) {
    // The wheel is ignored while a finger holds the view, so the two do not move the content at
    // once.
    if (!touchEnabled_ || tracking_ || !isRunning()) return false;
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    const bool horizontal = direction_ == Direction::HORIZONTAL || direction_ == Direction::BOTH;
    const bool vertical = direction_ == Direction::VERTICAL || direction_ == Direction::BOTH;
    Vec2 delta;
    // Content moves against the wheel: rolled towards the player, what lies further down or
    // further on comes into view.
    if (horizontal && vertical) {
        delta = Vec2(-dx, -dy) * WHEEL_STEP;
    } else if (horizontal) {
        // A plain wheel turns a strip too.
        const float on = std::fabs(dx) >= std::fabs(dy) ? dx : -dy;
        // With dx = 0 and dy = -1, `on` is 1 and the strip moves left by one WHEEL_STEP, showing
        // what lies further right.
        delta = Vec2(-on * WHEEL_STEP, 0.f);
    } else if (vertical) {
        delta = Vec2(0.f, -dy * WHEEL_STEP);
    }
    // Nothing to scroll along this view's axes. A roll against an edge still counts as used,
    // though the clamp below leaves the content in place.
    if (delta == Vec2()) return false;
    unschedule(kBounceKey);
    container_->setPosition(clampOffset(container_->getPosition() + delta));
    return true;
}

void ScrollView::scrollToShow(const Node* node) {
    if (!node) return;
    const Size s = node->getContentSize();
    // The node may sit at any depth in the container, so its box goes through world space into the
    // view's own.
    const Rect box = transformRect(Rect(0, 0, s.width, s.height), node->getNodeToWorldTransform());
    const Vec2 lo = convertToNodeSpace(box.origin);
    const Vec2 hi = convertToNodeSpace(Vec2(box.getMaxX(), box.getMaxY()));
    const Size view = getContentSize();
    if (lo.x >= 0.f && lo.y >= 0.f && hi.x <= view.width && hi.y <= view.height) return;
    // A little room beside the item, so its neighbour peeks in and shows there is more.
    const float marginX = std::min(0.1f * view.width, 0.5f * std::max(0.f, view.width - (hi.x - lo.x)));
    // For a view 400 high, an item of 100 gets a margin of 40, one of 380 gets 10, which centres
    // it, and one of 500 gets none.
    const float marginY = std::min(0.1f * view.height, 0.5f * std::max(0.f, view.height - (hi.y - lo.y)));
    Vec2 shift;
    // With a width of 400 and a margin of 40, a left edge at -60 shifts the content by 100, and a
    // right edge at 450 shifts it by -90. If both edges stick out, the left one is lined up.
    if (direction_ != Direction::VERTICAL && direction_ != Direction::NONE) {
        if (lo.x < marginX)
            shift.x = marginX - lo.x;
        else if (hi.x > view.width - marginX)
            shift.x = view.width - marginX - hi.x;
    }
    if (direction_ == Direction::VERTICAL || direction_ == Direction::BOTH) {
        if (lo.y < marginY)
            shift.y = marginY - lo.y;
        else if (hi.y > view.height - marginY)
            shift.y = view.height - marginY - hi.y;
    }
    if (shift == Vec2()) return;
    unschedule(kBounceKey);
    container_->setPosition(clampOffset(container_->getPosition() + shift));
}

void ScrollView::addChild(Node* child) { container_->addChild(child); }
void ScrollView::addChild(Node* child, int localZOrder) { container_->addChild(child, localZOrder); }
void ScrollView::addChild(Node* child, int localZOrder, int tag) { container_->addChild(child, localZOrder, tag); }

void ScrollView::setContentSize(const Size& viewSize) {
    Node::setContentSize(viewSize);
    // The size can be set before init() has made the container. Afterwards a resize runs the inner
    // size through its checks again, as the smallest allowed size and the offset range both depend
    // on the view.
    if (container_) setInnerContainerSize(container_->getContentSize());
}

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size view = getContentSize();
    // The container is never smaller than the view. This keeps minOffset() at or below zero, which
    // std::clamp needs in clampOffset(), since its low bound must not exceed the high one.
    const Size inner(std::max(size.width, view.width), std::max(size.height, view.height));
    const Size old = container_->getContentSize();
    container_->setContentSize(inner);
    // Keep the top edge where it was (a fresh container starts aligned with the view's top).
    Vec2 p = container_->getPosition();
    // In a view 300 high, a first inner height of 1000 puts y at -700, so the tops meet. Growing
    // to 1200 later lowers y by 200 more, and the content grows downwards.
    if (old == Size())
        p.y = view.height - inner.height;
    else
        p.y -= inner.height - old.height;
    container_->setPosition(clampOffset(p));
}

const Size& ScrollView::getInnerContainerSize() const { return container_->getContentSize(); }

Vec2 ScrollView::getInnerContainerPosition() const { return container_->getPosition(); }

// Not clamped: a position out of range stays until a later clamped move, a resize or the end of a
// touch corrects it.
void ScrollView::setInnerContainerPosition(const Vec2& position) { container_->setPosition(position); }

// The lowest offset; the highest is zero. For a view 300 high and an inner height of 1000, y runs
// from -700, with the top in view, to 0, with the bottom in view.
Vec2 ScrollView::minOffset() const {
    const Size view = getContentSize();
    const Size inner = container_->getContentSize();
    return {view.width - inner.width, view.height - inner.height};
}

Vec2 ScrollView::clampOffset(const Vec2& p) const {
    const Vec2 lo = minOffset();
    return {std::clamp(p.x, lo.x, 0.f), std::clamp(p.y, lo.y, 0.f)};
}

bool ScrollView::onTouchBegan(Touch* touch) {
    // One touch at a time: a second finger is refused while the first is tracked.
    if (!touchEnabled_ || tracking_ || !isRunning()) return false;
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    const Size view = getContentSize();
    if (!Rect(0, 0, view.width, view.height).containsPoint(local)) return false;
    // A touch catches content that is still bouncing; onTouchEnded() starts the bounce again if it
    // is let go past an edge.
    unschedule(kBounceKey);
    tracking_ = true;
    dragging_ = false;
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (!tracking_) return;
    const bool horizontal = direction_ == Direction::HORIZONTAL || direction_ == Direction::BOTH;
    const bool vertical = direction_ == Direction::VERTICAL || direction_ == Direction::BOTH;
    Vec2 from = touch->getPreviousLocation();
    if (!dragging_) {
        const Vec2 moved = touch->getLocation() - touch->getStartLocation();
        // Only movement along the scrolling axes counts, so a sideways swipe over a vertical list
        // does not become a drag. The lengths are compared squared, which saves a square root.
        const float along = (horizontal ? moved.x * moved.x : 0.f) + (vertical ? moved.y * moved.y : 0.f);
        if (along < DRAG_THRESHOLD * DRAG_THRESHOLD) return;
        dragging_ = true;
        // The content catches up with the finger from where the touch began.
        from = touch->getStartLocation();
        // A menu inside the view may already hold this touch, and the drag must not also press its
        // item.
        Director::getInstance().getEventDispatcher().cancelTouchForOthers(touch, listener_);
    }
    // Drag in the view's own space, so a scaled view scrolls under the finger.
    const Vec2 a = convertToNodeSpace(from);
    // Both points are converted before the container moves. In a view scaled by 2, a finger move
    // of 20 world units scrolls by 10.
    const Vec2 b = convertToNodeSpace(touch->getLocation());
    Vec2 delta(horizontal ? b.x - a.x : 0.f, vertical ? b.y - a.y : 0.f);
    Vec2 p = container_->getPosition();
    const Vec2 clamped = clampOffset(p);
    if (bounce_) {
        // Past an edge the content follows the finger at half speed.
        if (p.x != clamped.x) delta.x *= 0.5f;
        // Judged for each axis from the position before this move: at y = 20, a finger move of 10
        // leads to 25.
        if (p.y != clamped.y) delta.y *= 0.5f;
        p += delta;
    } else {
        p = clampOffset(p + delta);
    }
    container_->setPosition(p);
}

void ScrollView::onTouchEnded() {
    tracking_ = false;
    dragging_ = false;
    if (container_->getPosition() != clampOffset(container_->getPosition()))
        schedule([this](float) { bounceStep(); }, kBounceKey);
}

void ScrollView::bounceStep() {
    const Vec2 p = container_->getPosition();
    const Vec2 target = clampOffset(p);
    // Each step covers a quarter of what is left: 40 units past an edge become 30, then 22.5. That
    // alone would never arrive, so the content snaps to the edge once less than half a unit
    // remains. The target is worked out anew each time, so a changed inner size is followed.
    const Vec2 next = p + (target - p) * 0.25f;
    if ((target - next).length() < 0.5f) {
        container_->setPosition(target);
        unschedule(kBounceKey);
    } else {
        container_->setPosition(next);
    }
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    const Size view = getContentSize();
    // Needed only for the clip rectangle; Node::visit() is given the parent's transform, as this
    // method was.
    const AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
    renderer.pushClipRect(transformRect(Rect(0, 0, view.width, view.height), toWorld));
    Node::visit(renderer, parentToWorld);
    // Must match the push above, or the clip would stay on for whatever is drawn next.
    renderer.popClipRect();
}

}  // namespace engine
