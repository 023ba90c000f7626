#pragma once
// The two pedals: accelerator on the right, the brake (drives backwards) on the left. Touches that
// begin on a pedal hold it until they end, wherever the finger goes; the keyboard feeds the same
// flags (Right/D accelerate, Left/A brake).

#include "engine/core/Layer.h"

namespace engine {
class Sprite;
class Touch;
}

class Controls : public engine::Layer {
public:
    static Controls* createControls();
    ~Controls() override;
    bool init() override;
    // The pedals stand in the bottom corners of the visible part.
    void onVisibleRectChanged(const engine::Rect& visible) override;

    bool isAccelerating() const { return acceleratorPressed; }
    bool isReversing() const { return brakePressed; }

    // Scripted driving (input scripts): presses or releases the pedals as a finger would.
    void setPedals(bool accelerate, bool reverse);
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
    // One pedal's press and release; `restScaleY` keeps the height at the moment of the press.
    bool pressPedal(engine::Sprite* pedal, float& restScaleY, bool& pressed);
    void releasePedal(engine::Sprite* pedal, float restScaleY, bool& pressed);
    void onKey(int keyCode, bool down);

    float acceleratorRestScaleY = 0.f;
    float brakeRestScaleY = 0.f;
    bool acceleratorPressed = false;
    bool brakePressed = false;
    bool locked_ = false;
    engine::Sprite* acceleratorPedal = nullptr;
    engine::Sprite* brakePedal = nullptr;
};
