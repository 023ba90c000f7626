// SPDX-License-Identifier: MIT
#include "game/hud/GameProgress.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

using namespace engine;

// Builds a row of icons under one empty sprite, and later swaps their pictures from the left.
// creatProgress has to run first: until it has set iconRow, place and updateProgress do nothing.
// Children are added from left to right, so a child's index is also its position in the row, and
// updateProgress relies on that.
void GameProgress::creatProgress(const std::string& icon, Node* parent, int count) {
    Director& director = Director::getInstance();
    const float f = director.getContentScaleFactor();
    const float width = director.getWinSize().width;

    iconCount = count;
    iconRow = Sprite::create();
    place(director.getVisibleRect());
    if (count >= 1) {
        // A single icon would divide by zero: it sits at the row's origin.
        const float spacing = count > 1 ? 0.4f * width / static_cast<float>(count - 1) : 0.f;
        for (int i = 0; i < count; ++i) {
            Sprite* sprite = Sprite::create(icon);
            // An icon whose picture is missing still gets an empty sprite, so indexes match
            // positions and updateProgress can give it a texture later.
            if (!sprite) sprite = Sprite::create();
            lastIcon = sprite;
            sprite->setScale(0.2f * f * sprite->getScale());
            // With a width of 1000 and five icons the spacing is 100, so they stand at 0, 100,
            // 200, 300 and 400.
            sprite->setPosition(static_cast<float>(i) * spacing, 0.f);
            iconRow->addChild(sprite);
            log::debug("objPic");
        }
    }
    parent->addChild(iconRow, 2);
}

void GameProgress::place(const Rect& visible) {
    if (iconRow)
        iconRow->setPosition(visible.origin.x + 0.3f * visible.size.width,
                             visible.origin.y + 0.95f * visible.size.height);
}

void GameProgress::updateProgress(const std::string& icon, int count) {
    if (!iconRow || count > iconCount) return;
    Texture* texture = TextureCache::getInstance().addImage(icon);
    if (!texture) return;
    const auto& icons = iconRow->getChildren();
    // Icons are only ever turned to the new picture: a later call with a smaller count turns none
    // back.
    for (int i = 0; i < count && i < static_cast<int>(icons.size()); ++i) {
        if (auto* sprite = dynamic_cast<Sprite*>(icons[i])) sprite->setTexture(texture);
    }
}
