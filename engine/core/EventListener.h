// SPDX-License-Identifier: MIT
#pragma once
// Input listeners. A listener is registered with a node (scene-graph priority) and hears events
// only while that node is in the running scene; it dies with its node.

#include "engine/core/Ref.h"

#include <functional>

namespace engine {

class Node;
class Touch;

class Event {
public:
    enum class Type { Touch, Keyboard, Scroll };
    explicit Event(Type type) : type_(type) {}
    Type getType() const { return type_; }
    // Listeners behind the current one do not hear this event.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    Type type_;
    bool stopped_ = false;
};

class EventListener : public Ref {
public:
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    Node* getNode() const { return node_; }

protected:
    EventListener() = default;

private:
    friend class EventDispatcher;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool registered_ = false;
};

// Touches one at a time. onTouchBegan answers whether the listener claims the touch; the touch's
// moves and its end go to the listeners that claimed it. A swallowing listener that claims a touch
// hides it from the listeners behind it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    bool init() { return true; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }
    // A capturing listener hears touches before the listeners of its node's descendants (a scroll
    // view that must see drags that start on a button inside it).
    void setCapturing(bool capturing) { capturing_ = capturing; }
    bool isCapturing() const { return capturing_; }

private:
    bool swallow_ = false;
    bool capturing_ = false;
};

// Key codes are SDL keycodes of the keys' places on a US layout (engine/core/KeyPosition.h:
// SDLK_a is the key right of Caps Lock on every layout), plus the controller's buttons below,
// which the first controller sends through the same path.
namespace pad {
// Between the character keys' codes and the codes of keys named by their place (1 << 30 on).
constexpr int kBase = 1 << 29;
constexpr int A = kBase + 0;
constexpr int B = kBase + 1;
constexpr int Start = kBase + 6;
constexpr int Up = kBase + 11;
constexpr int Down = kBase + 12;
constexpr int Left = kBase + 13;
constexpr int Right = kBase + 14;
// The triggers, pressed past a third of their travel.
constexpr int LeftTrigger = kBase + 64;
constexpr int RightTrigger = kBase + 65;
constexpr int kEnd = kBase + 128;
constexpr bool isButton(int code) { return code >= kBase && code < kEnd; }
}  // namespace pad

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    bool init() { return true; }

    std::function<void(int keyCode, Event*)> onKeyPressed;
    std::function<void(int keyCode, Event*)> onKeyReleased;
};

// Mouse wheel and touchpad scrolling, in wheel steps (positive x right, positive y away from the
// player).
class EventListenerScroll : public EventListener {
public:
    static EventListenerScroll* create();
    bool init() { return true; }

    std::function<void(float dx, float dy, Event*)> onScroll;
};

}  // namespace engine
