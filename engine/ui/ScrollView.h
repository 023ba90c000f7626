// SPDX-License-Identifier: MIT
#pragma once
// A view that shows part of a larger inner container and scrolls it by dragging. Children added to
// the scroll view go into the container. The content size is the view's size; the container is at
// least as large. Drawing is clipped to the view. A tap that does not drag still reaches a menu
// inside; once a drag passes a few design units the touch is taken from the menu. The mouse wheel
// and a touchpad scroll it too.

#include "engine/core/Node.h"

namespace engine {

class Touch;

class ScrollView : public Node {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    // Drag distance (design units) after which a touch scrolls instead of pressing.
    static constexpr float DRAG_THRESHOLD = 6.f;

    static ScrollView* create();
    bool init() override;

    // Into the inner container.
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);

    void setContentSize(const Size& viewSize) override;
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    Node* getInnerContainer() const { return container_; }
    // Container origin relative to the view (0 = scrolled to the start; negative x = scrolled right).
    Vec2 getInnerContainerPosition() const;
    void setInnerContainerPosition(const Vec2& position);

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    void setBounceEnabled(bool bounce) { bounce_ = bounce; }
    bool isBounceEnabled() const { return bounce_; }
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }
    bool isDragging() const { return dragging_; }

    // Design units moved per wheel step.
    static constexpr float WHEEL_STEP = 40.f;
    // Scrolls (within the edges) until `node`, somewhere inside the container, is in view.
    void scrollToShow(const Node* node);

    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

protected:
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    ScrollView() = default;

private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded();
    bool onScroll(float dx, float dy);
    Vec2 minOffset() const;
    Vec2 clampOffset(const Vec2& p) const;
    void bounceStep();

    Node* container_ = nullptr;
    Direction direction_ = Direction::HORIZONTAL;
    bool bounce_ = false;
    bool touchEnabled_ = true;
    bool tracking_ = false;
    bool dragging_ = false;
    class EventListenerTouchOneByOne* listener_ = nullptr;
};

}  // namespace engine
