// SPDX-License-Identifier: MIT
#include "game/scenery/SpritesForShow.h"

#include "engine/core/Director.h"
#include "engine/render/Sprite.h"

// Places a picture with its bottom centre at the given point, scaled by the content scale and the
// caller's factor. A picture that cannot be loaded still yields an empty sprite, already added to
// the parent.
engine::Sprite* SpritesForShow::createSprite(engine::Node* parent, const std::string& image, engine::Vec2 position,
                                             float scale, int z) {
    const float f = engine::Director::getInstance().getContentScaleFactor();
    engine::Sprite* sprite = engine::Sprite::create(image);
    if (!sprite) sprite = engine::Sprite::create();
    sprite->setAnchorPoint({0.5f, 0.f});
    sprite->setScale(f * sprite->getScale() * scale);
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}
