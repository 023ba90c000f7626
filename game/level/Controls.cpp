/*
 * Turns touches and keys into two pressed flags and squashes a pedal's picture while its flag is
 * set. The touch and keyboard listeners set up in init all end in pressPedal and releasePedal,
 * which change flag and picture together. setPedals reaches the same pair by comparing the wanted
 * state with the flags, so repeating a call with unchanged values does nothing. The lock is tested
 * where a touch begins and in onKey but not in setPedals, so a replay can drive a locked pair.
 */
#include "game/level/Controls.h"

#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"
#include "engine/render/Sprite.h"

#include <SDL_keycode.h>

#include <utility>

using namespace engine;

Controls* Controls::createControls() { return createAutoreleased<Controls>(); }

Controls::~Controls() = default;

bool Controls::init() {
    if (!Layer::init()) return false;
    acceleratorPressed = false;
    brakePressed = false;

    Director& director = Director::getInstance();
    const float f = director.getContentScaleFactor();

    acceleratorPedal = Sprite::create("accelerate.png");
    brakePedal = Sprite::create("brake.png");
    if (!acceleratorPedal || !brakePedal) return false;
    Sprite* pedals[] = {acceleratorPedal, brakePedal};
    for (Sprite* pedal : pedals) {
        pedal->setScale(0.4f * f * pedal->getScale());
        // Anchored at the bottom centre, so the shorter height of a press lowers the top edge
        // while the foot stays where it is.
        pedal->setAnchorPoint(Vec2(0.5f, 0.f));
        addChild(pedal);
    }
    onVisibleRectChanged(director.getVisibleRect());

    auto* accelerator = EventListenerTouchOneByOne::create();
    accelerator->setSwallowTouches(true);
    // Position counts only here: once the press is accepted, the end of the touch releases the
    // pedal wherever the finger is.
    accelerator->onTouchBegan = [this](Touch* touch, Event*) {
        if (locked_ || !acceleratorPedal->getBoundingBox().containsPoint(touch->getLocation())) return false;
        return pressPedal(acceleratorPedal, acceleratorRestScaleY, acceleratorPressed);
    };
    accelerator->onTouchEnded = [this](Touch*, Event*) {
        releasePedal(acceleratorPedal, acceleratorRestScaleY, acceleratorPressed);
    };
    director.getEventDispatcher().addEventListenerWithSceneGraphPriority(accelerator, this);
    accelerator->setEnabled(true);

    auto* brake = EventListenerTouchOneByOne::create();
    brake->setSwallowTouches(true);
    brake->onTouchBegan = [this](Touch* touch, Event*) {
        if (locked_ || !brakePedal->getBoundingBox().containsPoint(touch->getLocation())) return false;
        return pressPedal(brakePedal, brakeRestScaleY, brakePressed);
    };
    brake->onTouchEnded = [this](Touch*, Event*) { releasePedal(brakePedal, brakeRestScaleY, brakePressed); };
    director.getEventDispatcher().addEventListenerWithSceneGraphPriority(brake, this);
    brake->setEnabled(true);

    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](int key, Event*) { onKey(key, true); };
    keys->onKeyReleased = [this](int key, Event*) { onKey(key, false); };
    director.getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void Controls::onVisibleRectChanged(const Rect& visible) {
    // The numbers are fractions of the visible width: in an area 1000 by 600 from the origin, the
    // accelerator stands at x 850, the brake at 150, both at y -60.
    const std::pair<Sprite*, float> pedals[] = {{acceleratorPedal, 0.85f}, {brakePedal, 0.15f}};
    for (const auto& [pedal, x] : pedals) {
        // The lower part hangs below the visible area.
        if (pedal) pedal->setPosition(visible.origin.x + x * visible.size.width,
                                      visible.origin.y - 0.1f * visible.size.height);
    }
    Layer::onVisibleRectChanged(visible);
}

bool Controls::pressPedal(Sprite* pedal, float& restScaleY, bool& pressed) {
    restScaleY = pedal->getScaleY();
    pedal->setScaleY(0.7f * restScaleY);
    pressed = true;
    return true;
}

void Controls::releasePedal(Sprite* pedal, float restScaleY, bool& pressed) {
    pedal->setScaleY(restScaleY);
    pressed = false;
}

// Acts only on a change. pressPedal stores the current height as the rest height, so pressing a
// pedal already down would store 0.7 of it and the release would restore that.
void Controls::setPedals(bool accelerate, bool reverse) {
    if (accelerate && !acceleratorPressed) pressPedal(acceleratorPedal, acceleratorRestScaleY, acceleratorPressed);
    if (!accelerate && acceleratorPressed) releasePedal(acceleratorPedal, acceleratorRestScaleY, acceleratorPressed);
    if (reverse && !brakePressed) pressPedal(brakePedal, brakeRestScaleY, brakePressed);
    if (!reverse && brakePressed) releasePedal(brakePedal, brakeRestScaleY, brakePressed);
}

void Controls::onKey(int keyCode, bool down) {
    if (locked_) return;
    // A held key repeats its key-down; only the first one presses.
    switch (keyCode) {
    case SDLK_RIGHT:
    case SDLK_d:
        // Handing back the brake's own flag leaves that pedal as it is, so both can be down at
        // once.
        setPedals(down, brakePressed);
        break;
    case SDLK_LEFT:
    case SDLK_a:
        setPedals(acceleratorPressed, down);
        break;
    default:
        break;
    }
}
