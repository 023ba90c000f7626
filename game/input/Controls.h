// SPDX-License-Identifier: MIT
#pragma once
// The two pedals: accelerator on the right, the brake (drives backwards) on the left. Touches that
// begin on a pedal hold it until they end, wherever the finger goes. The keys and controller
// buttons bound to them (game/input/InputMap.h) and an input script hold them too: a pedal is
// down while any of them holds it.

#include "engine/core/Layer.h"
#include "game/shapes/AssetList.h"
#include "game/shell/Layout.h"

#include <vector>

namespace engine {
class Sprite;
class Touch;
}

class Controls : public engine::Layer {
public:
    // The pedal pictures.
    static void listFiles(AssetList& out);
    static Controls* createControls();
    ~Controls() override;
    bool init() override;
    // The pedals stand in the bottom corners of the visible part.
    void onVisibleRectChanged(const engine::Rect& visible) override;
    // Each pedal sinks below its corner as far as the road and the truck above it need.
    void keepUnder(const layout::Headroom& headroom);

    bool isAccelerating() const { return acceleratorPressed; }
    bool isReversing() const { return brakePressed; }

    // Scripted driving (input scripts): the script's own hold on each pedal.
    void setPedals(bool accelerate, bool reverse);
    // Lets go of both pedals for good: the run is decided, nothing drives any more.
    void disable();
    // A locked pair ignores touches and keys: only setPedals moves it (a replay drives).
    void setLocked(bool locked) { locked_ = locked; }
    bool isLocked() const { return locked_; }

    engine::Sprite* getAcceleratorPedal() const { return acceleratorPedal; }
    engine::Sprite* getBrakePedal() const { return brakePedal; }

protected:
    template <class T, class... Args>
    friend T* engine::createAutoreleased(Args&&... args);
    Controls() = default;

private:
    // Who holds a pedal: keys and buttons (by code), touches, the script.
    struct Holds {
        std::vector<int> keys;
        int touches = 0;
        // A touch the system cancelled: it holds the pedal until the next touch on it ends.
        bool stuckTouch = false;
        bool script = false;
        bool any() const { return !keys.empty() || touches || stuckTouch || script; }
    };
    // One pedal's press and release; `restScaleY` keeps the height at the moment of the press.
    bool pressPedal(engine::Sprite* pedal, float& restScaleY, bool& pressed);
    void releasePedal(engine::Sprite* pedal, float restScaleY, bool& pressed);
    // Presses or lifts the pedal to match its holds.
    void follow(bool accelerator);
    void onKey(int keyCode, bool down);

    Holds acceleratorHolds;
    Holds brakeHolds;
    bool disabled = false;

    float restY_ = 0.f;  // the pedals' height in their corners
    float acceleratorRestScaleY = 0.f;
    float brakeRestScaleY = 0.f;
    bool acceleratorPressed = false;
    bool brakePressed = false;
    bool locked_ = false;
    engine::Sprite* acceleratorPedal = nullptr;
    engine::Sprite* brakePedal = nullptr;
};
