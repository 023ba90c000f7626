// SPDX-License-Identifier: MIT
#include "game/scenery/RuningHills.h"

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/render/Sprite.h"

// Keeps an endless strip of hills behind the level from three sprites, each stretched to the
// window's width. moveHills gives them a second of drift, and update wraps the ones that have left
// the strip, reading the positions that drift has changed. Both rely on init having filled the
// three pointers.
RuningHills* RuningHills::createRuningHills(const std::string& image) {
    return engine::createAutoreleased<RuningHills>(image);
}

bool RuningHills::init(const std::string& image) {
    if (!Layer::init()) return false;
    winSize = engine::Director::getInstance().getWinSize();
    const float W = winSize.width;
    const float H = winSize.height;
    engine::Sprite** copies[] = {&firstHill, &secondHill, &thirdHill};
    const float startX[] = {-0.5f * W, 0.5f * W, 1.5f * W};
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* hill = engine::Sprite::create(image);
        // An empty sprite stands in for a missing image, so update and moveHills can use the
        // pointers unchecked.
        if (!hill) hill = engine::Sprite::create();
        const engine::Size size = hill->getContentSize();
        if (size.width > 0.f) hill->setScaleX(W / size.width);
        if (size.height > 0.f) hill->setScaleY(0.6f * H / size.height);
        hill->setPosition(startX[i], 0.4f * H);
        // A copy's neighbours on both sides: the three copies may bunch up as they wrap and
        // cover only the design's width, and a wide window shows more than that.
        for (const float side : {-1.f, 1.f}) {
            engine::Sprite* echo = engine::Sprite::create(image);
            if (!echo) continue;
            echo->setAnchorPoint(engine::Vec2());
            // Child positions are in the hill's unscaled space: an offset of size.width becomes W
            // once the hill's scale applies.
            echo->setPosition(side * size.width, 0.f);
            hill->addChild(echo);
        }
        addChild(hill);
        *copies[i] = hill;
    }
    scheduleUpdate();
    return true;
}

void RuningHills::update(float /*dt*/) {
    const float W = winSize.width;
    engine::Sprite* copies[] = {firstHill, secondHill, thirdHill};
    // With W = 800, a hill at 1203 goes to -400. The strict comparison leaves it there in the
    // second loop.
    for (engine::Sprite* hill : copies)
        if (hill->getPositionX() > 1.5f * W) hill->setPositionX(-0.5f * W);
    for (engine::Sprite* hill : copies)
        if (hill->getPositionX() < -0.5f * W) hill->setPositionX(1.5f * W);
}

void RuningHills::moveHills(int speed, bool accelerating, bool reversing) {
    engine::Sprite* copies[] = {firstHill, secondHill, thirdHill};
    for (engine::Sprite* hill : copies) hill->stopAllActions();
    // No pedal or both: the hills stay where stopAllActions left them.
    if (accelerating == reversing) return;
    const float dx = static_cast<float>(-speed);
    for (engine::Sprite* hill : copies) hill->runAction(engine::MoveBy::create(1.f, {dx, 0.f}));
}
