// SPDX-License-Identifier: MIT
#include "game/scenery/TraficSign.h"

#include "engine/core/Director.h"

TraficSign* TraficSign::createTraficSign(const std::string& image, float scale, engine::Vec2 position) {
    // A sign whose image is missing is still returned; it draws nothing.
    auto* sign = new TraficSign();
    sign->init(image, scale, position);
    sign->autorelease();
    return sign;
}

bool TraficSign::init(const std::string& image, float scale, engine::Vec2 position) {
    if (!Sprite::init()) return false;
    const float f = engine::Director::getInstance().getContentScaleFactor();
    setTexture(image);
    setPosition(position);
    setAnchorPoint({0.5f, 0.f});
    setScale(f * scale);
    return true;
}
