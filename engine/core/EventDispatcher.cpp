// SPDX-License-Identifier: MIT
#include "engine/core/EventDispatcher.h"

#include "engine/core/Director.h"
#include "engine/core/KeyPosition.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

#include <SDL.h>

#include <algorithm>
#include <set>
#include <unordered_map>

namespace engine {

// Turns SDL input and injected calls into callbacks on registered listeners. handleSdlEvent
// converts each event to design units or key codes and calls the same public functions that tests
// use. A touch start, key or scroll builds a fresh front-to-back listener list from the running
// scene and checks each entry again just before calling it, because an earlier handler may have
// removed or disabled it. Touches are remembered by id: touchBegan records who claimed one, and
// later moves and the end go to those claimers without another scene walk. State is updated before
// handlers run wherever a handler might call back in.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createAutoreleased<EventListenerTouchOneByOne>();
}

EventListenerKeyboard* EventListenerKeyboard::create() { return createAutoreleased<EventListenerKeyboard>(); }

EventListenerScroll* EventListenerScroll::create() { return createAutoreleased<EventListenerScroll>(); }

EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

// A listener belongs to one node at a time: adding a registered one again does nothing. The node
// itself is stored as a plain pointer, so its listeners must be removed before it is destroyed.
void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node || listener->registered_) return;
    listener->retain();
    listener->node_ = node;
    listener->registered_ = true;
    // Registration order matters: among listeners of one node, the latest added is heard first.
    listeners_.push_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) return;
    listeners_.erase(it);
    listener->registered_ = false;
    listener->node_ = nullptr;
    // Released last, since this may destroy the listener.
    listener->release();
}

void EventDispatcher::removeEventListenersForTarget(const Node* node) {
    std::vector<EventListener*> gone;
    // stable_partition keeps the survivors in registration order and the removed pointers intact
    // at the tail. remove_if would leave unspecified values there, and the references to release
    // would be lost.
    auto it = std::stable_partition(listeners_.begin(), listeners_.end(),
                                    [&](const EventListener* l) { return l->node_ != node; });
    gone.assign(it, listeners_.end());
    // The list is shortened before any release, so a destructor that calls back into the
    // dispatcher finds it consistent.
    listeners_.erase(it, listeners_.end());
    for (EventListener* l : gone) {
        l->registered_ = false;
        l->node_ = nullptr;
        l->release();
    }
}

void EventDispatcher::removeAllEventListeners() {
    // Active touches are dropped silently: no claimer gets onTouchCancelled.
    touches_.clear();
    std::vector<EventListener*> gone;
    // Swapping empties the member first, so calls made during the releases see no listeners.
    gone.swap(listeners_);
    for (EventListener* l : gone) {
        l->registered_ = false;
        l->node_ = nullptr;
        l->release();
    }
}

// A listener hears events only if it is registered, enabled and attached to a running node.
bool EventDispatcher::isLive(const EventListener* listener) {
    return listener->registered_ && listener->enabled_ && listener->node_ && listener->node_->isRunning();
}

// The RefPtrs keep each listener alive through the dispatch, even if a handler removes it. The
// result is a snapshot, so callers test isLive before each call.
std::vector<RefPtr<EventListener>> EventDispatcher::listenersFrontToBack() const {
    std::vector<RefPtr<EventListener>> out;
    Scene* scene = Director::getInstance().getRunningScene();
    if (!scene || listeners_.empty()) return out;
    // Grouping by node lets the walk do one lookup per node. Listeners on nodes outside the
    // running scene are grouped too but never reached.
    std::unordered_map<const Node*, std::vector<EventListener*>> byNode;
    for (EventListener* l : listeners_) byNode[l->node_].push_back(l);

    // Only touch listeners can capture; keyboard and scroll listeners take their node's normal
    // place.
    auto isCapturing = [](const EventListener* l) {
        auto* t = dynamic_cast<const EventListenerTouchOneByOne*>(l);
        return t && t->isCapturing();
    };
    // Reverse draw order: children in front (z >= 0, last drawn first), the node, then the
    // children behind it. Capturing listeners go before their node's whole subtree.
    auto walk = [&](auto&& self, const Node* node) -> void {
        const auto found = byNode.find(node);
        const std::vector<EventListener*>* own = found == byNode.end() ? nullptr : &found->second;
        if (own)
            for (auto it = own->rbegin(); it != own->rend(); ++it)
                if (isCapturing(*it)) out.emplace_back(*it);
        const auto& children = node->getChildren();
        // Counts the leading children with negative z, which needs the children sorted by z. With
        // z values -1, 0, 0, 2 it stops at 1: children 3, 2, 1 are visited, then the node's own
        // listeners, then child 0.
        std::size_t firstFront = 0;
        while (firstFront < children.size() && children[firstFront]->getLocalZOrder() < 0) ++firstFront;
        for (std::size_t i = children.size(); i > firstFront; --i) self(self, children[i - 1]);
        if (own)
            for (auto it = own->rbegin(); it != own->rend(); ++it)
                if (!isCapturing(*it)) out.emplace_back(*it);
        for (std::size_t i = firstFront; i > 0; --i) self(self, children[i - 1]);
    };
    walk(walk, scene);
    return out;
}

void EventDispatcher::touchBegan(int id, const Vec2& location) {
    // A second press with an id still active cancels the old touch first, so its claimers are not
    // left waiting for an end.
    if (touches_.count(id)) touchCancelled(id);
    ActiveTouch active{Touch(id, location), {}};
    Event event(Event::Type::Touch);
    for (auto& l : listenersFrontToBack()) {
        auto* t = dynamic_cast<EventListenerTouchOneByOne*>(l.get());
        if (!t || !isLive(t) || !t->onTouchBegan) continue;
        // Returning true claims the touch. Swallowing matters only after a claim: a swallowing
        // listener that answers false lets those behind it hear the touch.
        if (t->onTouchBegan(&active.touch, &event)) {
            active.claimers.emplace_back(t);
            if (t->isSwallowTouches()) break;
        }
        if (event.isStopped()) break;
    }
    // An unclaimed touch is not stored, so its moves and end are ignored and isTouchActive stays
    // false.
    if (!active.claimers.empty()) touches_[id] = std::move(active);
}

void EventDispatcher::touchMoved(int id, const Vec2& location) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    it->second.touch.moveTo(location);
    // Copies: a handler may end or cancel this touch.
    Touch touch = it->second.touch;
    auto claimers = it->second.claimers;
    Event event(Event::Type::Touch);
    for (auto& t : claimers) {
        // Only registration is tested here, not isLive: a claimer disabled in mid-touch still
        // hears its moves and its end.
        if (!t->registered_ || !t->onTouchMoved) continue;
        t->onTouchMoved(&touch, &event);
        if (event.isStopped()) break;
    }
}

// Shared ending for touchEnded and touchCancelled. A null location leaves the touch at its last
// known position.
void EventDispatcher::finishTouch(int id, const Vec2* location, bool cancelled) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    ActiveTouch active = std::move(it->second);
    // Erased before the handlers run, so a handler that ends or cancels the same id finds nothing
    // and no claimer is told twice.
    touches_.erase(it);
    if (location) active.touch.moveTo(*location);
    Event event(Event::Type::Touch);
    for (auto& t : active.claimers) {
        if (!t->registered_) continue;
        const auto& handler = cancelled ? t->onTouchCancelled : t->onTouchEnded;
        if (handler) handler(&active.touch, &event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::touchEnded(int id, const Vec2& location) { finishTouch(id, &location, false); }

void EventDispatcher::touchCancelled(int id) { finishTouch(id, nullptr, true); }

void EventDispatcher::cancelTouchForOthers(const Touch* touch, EventListener* keeper) {
    if (!touch) return;
    auto it = touches_.find(touch->getId());
    if (it == touches_.end()) return;
    std::vector<RefPtr<EventListenerTouchOneByOne>> others;
    // The others leave the stored claim list before they are told, so later moves and the end
    // reach only the keeper. The entry stays even if no claimer is left.
    auto& claimers = it->second.claimers;
    for (auto c = claimers.begin(); c != claimers.end();) {
        if (c->get() != keeper) {
            others.push_back(*c);
            c = claimers.erase(c);
        } else {
            ++c;
        }
    }
    // A copy, because a handler may erase the entry. Stopping the event has no effect here: every
    // other claimer still registered is told.
    Touch copy = it->second.touch;
    Event event(Event::Type::Touch);
    for (auto& t : others)
        if (t->registered_ && t->onTouchCancelled) t->onTouchCancelled(&copy, &event);
}

void EventDispatcher::keyDown(int keyCode) {
    Event event(Event::Type::Keyboard);
    for (auto& l : listenersFrontToBack()) {
        auto* k = dynamic_cast<EventListenerKeyboard*>(l.get());
        if (!k || !isLive(k) || !k->onKeyPressed) continue;
        k->onKeyPressed(keyCode, &event);
        if (event.isStopped()) break;
    }
}

// Releases do their own walk and are not tied to whichever listener heard the press.
void EventDispatcher::keyUp(int keyCode) {
    Event event(Event::Type::Keyboard);
    for (auto& l : listenersFrontToBack()) {
        auto* k = dynamic_cast<EventListenerKeyboard*>(l.get());
        if (!k || !isLive(k) || !k->onKeyReleased) continue;
        k->onKeyReleased(keyCode, &event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::scrolled(float dx, float dy) {
    Event event(Event::Type::Scroll);
    for (auto& l : listenersFrontToBack()) {
        auto* s = dynamic_cast<EventListenerScroll*>(l.get());
        if (!s || !isLive(s) || !s->onScroll) continue;
        s->onScroll(dx, dy, &event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::setDrivingController(int instanceId) {
    if (instanceId == drivingController_) return;
    // Whatever the old controller held is let go.
    const std::set<int> held = std::move(padHeld_);
    // A moved-from set has unspecified contents, so it is cleared explicitly.
    padHeld_.clear();
    triggerDown_[0] = triggerDown_[1] = false;
    drivingController_ = instanceId;
    // Sent after the new id and the empty state are in place, so handlers that call back in see
    // the new controller.
    for (int code : held) keyUp(code);
}

void EventDispatcher::padKey(int code, bool down) {
    if (down) {
        // A button already down does not press again.
        if (!padHeld_.insert(code).second) return;
        keyDown(code);
    } else {
        // A release without a recorded press is dropped, such as a button let go after
        // setDrivingController already released it.
        if (!padHeld_.erase(code)) return;
        keyUp(code);
    }
}

bool EventDispatcher::handleSdlEvent(const SDL_Event& e) {
    Director& director = Director::getInstance();
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        // SDL also reports fingers as mouse events under SDL_TOUCH_MOUSEID; taking those would
        // deliver each touch twice. Ignored input still returns true.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
        mouseDown_ = true;
        touchBegan(0,
                   director.convertFramePixelToDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        return true;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return true;
        touchMoved(0,
                   director.convertFramePixelToDesign(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        return true;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) return true;
        mouseDown_ = false;
        touchEnded(0,
                   director.convertFramePixelToDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger ids are 64-bit and arbitrary; map them above the mouse's id 0.
        const int id = 1 + static_cast<int>(e.tfinger.fingerId & 0x3fffffff);
        const Size frame = director.getFrameSize();
        // SDL gives finger positions as fractions of the window, so they are scaled to frame
        // pixels first: 0.5 on a 1920-wide frame is 960.
        const Vec2 p = director.convertFramePixelToDesign(e.tfinger.x * frame.width, e.tfinger.y * frame.height);
        if (e.type == SDL_FINGERDOWN)
            touchBegan(id, p);
        else if (e.type == SDL_FINGERMOTION)
            touchMoved(id, p);
        else
            touchEnded(id, p);
        return true;
    }
    case SDL_KEYDOWN:
        // Auto-repeat is dropped, so holding a key gives one press.
        if (!e.key.repeat) keyDown(keyAtPosition(e.key.keysym.scancode, e.key.keysym.sym));
        return true;
    case SDL_KEYUP: keyUp(keyAtPosition(e.key.keysym.scancode, e.key.keysym.sym)); return true;
    case SDL_MOUSEWHEEL: {
        // Flipped (natural) scrolling reports opposite signs; multiplying by -1 restores the usual
        // direction.
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
        scrolled(flip * e.wheel.preciseX, flip * e.wheel.preciseY);
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (e.cbutton.which != drivingController_) return true;
        // SDL's button index is the offset from kBase: button 6 becomes pad::Start.
        padKey(pad::kBase + e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    case SDL_CONTROLLERAXISMOTION: {
        if (e.caxis.which != drivingController_) return true;
        const int side = e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT    ? 0
                         : e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT ? 1
                                                                            : -1;
        if (side < 0) return true;
        // Apart thresholds, so a trigger resting near one of them does not chatter.
        const bool down = triggerDown_[side] ? e.caxis.value > 6000 : e.caxis.value > 11000;
        // Only a change of state sends a key. A trigger moving 0, 12000, 8000, 5000 presses at
        // 12000, stays down at 8000 and releases at 5000.
        if (down != triggerDown_[side]) {
            triggerDown_[side] = down;
            padKey(side == 0 ? pad::LeftTrigger : pad::RightTrigger, down);
        }
        return true;
    }
    default: return false;
    }
}

}  // namespace engine
