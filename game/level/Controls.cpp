#include "game/level/Controls.h"

#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"
#include "engine/render/Sprite.h"

#include <SDL_keycode.h>

using namespace engine;

namespace {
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
    const Vec2 origin = director.getVisibleOrigin();
    const Size visible = director.getVisibleSize();

    acceleratorPedal = Sprite::create(kAcceleratorImage);
    brakePedal = Sprite::create(kBrakeImage);
    if (!acceleratorPedal || !brakePedal) return false;
    Sprite* pedals[] = {acceleratorPedal, brakePedal};
    const float xs[] = {0.85f, 0.15f};
    for (int i = 0; i < 2; ++i) {
        pedals[i]->setScale(0.4f * f * pedals[i]->getScale());
        pedals[i]->setAnchorPoint(Vec2(0.5f, 0.f));
        // The lower part hangs below the visible area.
        pedals[i]->setPosition(origin.x + xs[i] * visible.width, origin.y - 0.1f * visible.height);
        addChild(pedals[i]);
    }

    auto* accelerator = EventListenerTouchOneByOne::create();
    accelerator->setSwallowTouches(true);
    accelerator->onTouchBegan = [this](Touch* touch, Event*) {
        if (!acceleratorPedal->getBoundingBox().containsPoint(touch->getLocation())) return false;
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
        if (!brakePedal->getBoundingBox().containsPoint(touch->getLocation())) return false;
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

void Controls::setPedals(bool accelerate, bool reverse) {
    if (accelerate && !acceleratorPressed) pressPedal(acceleratorPedal, acceleratorRestScaleY, acceleratorPressed);
    if (!accelerate && acceleratorPressed) releasePedal(acceleratorPedal, acceleratorRestScaleY, acceleratorPressed);
    if (reverse && !brakePressed) pressPedal(brakePedal, brakeRestScaleY, brakePressed);
    if (!reverse && brakePressed) releasePedal(brakePedal, brakeRestScaleY, brakePressed);
}

void Controls::onKey(int keyCode, bool down) {
    // A held key repeats its key-down; only the first one presses.
    switch (keyCode) {
    case SDLK_RIGHT:
    case SDLK_d:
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
