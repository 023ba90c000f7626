// SPDX-License-Identifier: MIT
#include "game/input/Controls.h"

#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"
#include "engine/render/Sprite.h"
#include "game/input/InputMap.h"

#include <algorithm>
#include <utility>

using namespace engine;

namespace {
// Turns touches, keys and a script's orders into two pressed flags, and squashes the pedal
// pictures to match. Each source records its own hold in that pedal's Holds and then calls follow,
// which compares the holds with the flag and acts only on a difference. So a pedal let go by one
// source stays down while another still holds it. init has to succeed before any of this, as it
// makes the pedals and the listeners. disable ends it: the holds are emptied and new ones are
// refused.
constexpr const char* kAcceleratorImage = "accelerate.png";
constexpr const char* kBrakeImage = "brake.png";
}  // namespace

void Controls::listFiles(AssetList& out) { out.add({kAcceleratorImage, kBrakeImage}); }

Controls* Controls::createControls() { return createAutoreleased<Controls>(); }

Controls::~Controls() = default;

bool Controls::init() {
    if (!Layer::init()) return false;
    acceleratorPressed = false;
    brakePressed = false;

    Director& director = Director::getInstance();
    const float f = director.getContentScaleFactor();

    acceleratorPedal = Sprite::create(kAcceleratorImage);
    brakePedal = Sprite::create(kBrakeImage);
    if (!acceleratorPedal || !brakePedal) return false;
    Sprite* pedals[] = {acceleratorPedal, brakePedal};
    for (Sprite* pedal : pedals) {
        pedal->setScale(0.4f * f * pedal->getScale());
        pedal->setAnchorPoint(Vec2(0.5f, 0.f));
        addChild(pedal);
    }
    onVisibleRectChanged(director.getVisibleRect());

    // Each pedal's touches: claimed where they begin, held wherever they go.
    for (bool isAccelerator : {true, false}) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this, isAccelerator](Touch* touch, Event*) {
            Sprite* pedal = isAccelerator ? acceleratorPedal : brakePedal;
            // A touch is refused before it is counted, so only claimed touches add to the holds.
            if (disabled || locked_ || !pedal->getBoundingBox().containsPoint(touch->getLocation())) return false;
            Holds& holds = isAccelerator ? acceleratorHolds : brakeHolds;
            ++holds.touches;
            if (holds.stuckTouch) {
                // The stuck press is taken over: a new press from the squashed height.
                holds.stuckTouch = false;
                // The pedal is still down from the cancelled touch, so follow would see no
                // difference; pressPedal is called outright.
                if (isAccelerator)
                    pressPedal(acceleratorPedal, acceleratorRestScaleY, acceleratorPressed);
                else
                    pressPedal(brakePedal, brakeRestScaleY, brakePressed);
            }
            follow(isAccelerator);
            return true;
        };
        listener->onTouchEnded = [this, isAccelerator](Touch*, Event*) {
            Holds& holds = isAccelerator ? acceleratorHolds : brakeHolds;
            // disable empties the count while fingers may still be down, and their ends arrive
            // afterwards. Without the floor the count would become -1, which any() would take for
            // a hold.
            holds.touches = std::max(0, holds.touches - 1);
            follow(isAccelerator);
        };
        listener->onTouchCancelled = [this, isAccelerator](Touch*, Event*) {
            Holds& holds = isAccelerator ? acceleratorHolds : brakeHolds;
            holds.touches = std::max(0, holds.touches - 1);
            // There is no follow here: the stuck hold replaces the touch just taken off, so the
            // pedal stays down. After disable no such hold may be left, or the emptied holds would
            // fill again.
            holds.stuckTouch = !disabled;
        };
        director.getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
        listener->setEnabled(true);
    }

    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](int key, Event*) { onKey(key, true); };
    keys->onKeyReleased = [this](int key, Event*) { onKey(key, false); };
    director.getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void Controls::onVisibleRectChanged(const Rect& visible) {
    // The lower part hangs below the visible area.
    restY_ = visible.origin.y - 0.1f * visible.size.height;
    // In a visible part 800 by 400 with its origin at zero, the pedals stand at x 680 and 120, and
    // restY_ is -40.
    const std::pair<Sprite*, float> pedals[] = {{acceleratorPedal, 0.85f}, {brakePedal, 0.15f}};
    for (const auto& [pedal, x] : pedals) {
        if (pedal) pedal->setPosition(visible.origin.x + x * visible.size.width, restY_);
    }
    Layer::onVisibleRectChanged(visible);
}

void Controls::keepUnder(const layout::Headroom& headroom) {
    for (Sprite* pedal : {acceleratorPedal, brakePedal}) layout::keepUnder(pedal, restY_, headroom);
}

// The height at this moment becomes the rest height, and the pedal shows 70% of it: 0.5 turns into
// 0.35, and releasePedal puts 0.5 back.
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

// With a key and a finger on the same pedal, lifting the key leaves touches at 1, so neither
// branch runs and the pedal stays down. The flag tests also stop a second hold from pressing
// again, which would take the squashed height for the rest height.
void Controls::follow(bool accelerator) {
    const bool held = (accelerator ? acceleratorHolds : brakeHolds).any();
    if (accelerator) {
        if (held && !acceleratorPressed) pressPedal(acceleratorPedal, acceleratorRestScaleY, acceleratorPressed);
        if (!held && acceleratorPressed) releasePedal(acceleratorPedal, acceleratorRestScaleY, acceleratorPressed);
    } else {
        if (held && !brakePressed) pressPedal(brakePedal, brakeRestScaleY, brakePressed);
        if (!held && brakePressed) releasePedal(brakePedal, brakeRestScaleY, brakePressed);
    }
}

// Only the script's own hold is overwritten: passing false does not lift a pedal that a key or a
// finger still holds.
void Controls::setPedals(bool accelerate, bool reverse) {
    if (disabled) return;
    acceleratorHolds.script = accelerate;
    brakeHolds.script = reverse;
    follow(true);
    follow(false);
}

void Controls::disable() {
    disabled = true;
    acceleratorHolds = Holds();
    brakeHolds = Holds();
    // With the holds empty, follow releases each pedal that is down in the usual way, which
    // restores its height as well as its flag.
    follow(true);
    follow(false);
}

void Controls::onKey(int keyCode, bool down) {
    // A locked pair (a replay drives) takes no key at all.
    if (locked_) return;
    // A key let go lifts whatever it held, even if it was bound elsewhere while it was down.
    if (!down) {
        for (bool accelerator : {true, false}) {
            std::vector<int>& keys = (accelerator ? acceleratorHolds : brakeHolds).keys;
            const auto held = std::find(keys.begin(), keys.end(), keyCode);
            if (held == keys.end()) continue;
            keys.erase(held);
            follow(accelerator);
        }
        return;
    }
    if (disabled) return;
    // The list is built afresh from the stored settings at each key-down, so a changed binding
    // works from the next press on.
    for (const input::Binding& b : input::bindings()) {
        const bool accelerator = b.action == input::Action::Accelerate;
        if (b.code != keyCode || (!accelerator && b.action != input::Action::Brake)) continue;
        // A held key repeats its key-down, which changes nothing.
        std::vector<int>& keys = (accelerator ? acceleratorHolds : brakeHolds).keys;
        if (std::find(keys.begin(), keys.end(), keyCode) == keys.end()) keys.push_back(keyCode);
        follow(accelerator);
        // One match is enough: storedCodes lets a code fill one slot only, so no code can drive
        // both pedals.
        return;
    }
}
