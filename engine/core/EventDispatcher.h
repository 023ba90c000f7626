// SPDX-License-Identifier: MIT
#pragma once
// Delivers touches and keys to listeners, front to back in draw order (scene-graph priority).
// Dispatch goes on while the director is paused. Real SDL input and the injection functions used
// by tests take the same path.

#include "engine/core/EventListener.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/Touch.h"

#include <map>
#include <set>
#include <vector>

union SDL_Event;

namespace engine {

class Node;

class EventDispatcher {
public:
    ~EventDispatcher();
    // The dispatcher retains the listener until it is removed or its node is destroyed.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(const Node* node);
    void removeAllEventListeners();
    std::size_t getListenerCount() const { return listeners_.size(); }

    // Injection in design units (tests, scripted input).
    void touchBegan(int id, const Vec2& location);
    void touchMoved(int id, const Vec2& location);
    void touchEnded(int id, const Vec2& location);
    void touchCancelled(int id);
    void keyDown(int keyCode);
    void keyUp(int keyCode);
    // Wheel steps (positive x right, positive y away from the player).
    void scrolled(float dx, float dy);
    // Tells every other claimer of the touch that it was cancelled; `keeper` keeps it.
    void cancelTouchForOthers(const Touch* touch, EventListener* keeper);
    bool isTouchActive(int id) const { return touches_.count(id) != 0; }

    // Mouse (touch 0), SDL fingers, wheel, keys and the driving controller; true when the event
    // was input.
    bool handleSdlEvent(const SDL_Event& event);

    // The controller (SDL joystick instance id) whose buttons and triggers become pad keys; -1
    // for none. Others are ignored, so two controllers never fight over one pedal.
    void setDrivingController(int instanceId);
    int getDrivingController() const { return drivingController_; }

private:
    struct ActiveTouch {
        Touch touch;
        std::vector<RefPtr<EventListenerTouchOneByOne>> claimers;
    };
    std::vector<RefPtr<EventListener>> listenersFrontToBack() const;
    void finishTouch(int id, const Vec2* location, bool cancelled);
    static bool isLive(const EventListener* listener);
    void padKey(int code, bool down);

    std::vector<EventListener*> listeners_;  // retained, in registration order
    std::map<int, ActiveTouch> touches_;
    bool mouseDown_ = false;
    int drivingController_ = -1;
    std::set<int> padHeld_;
    bool triggerDown_[2] = {false, false};  // left, right
};

}  // namespace engine
