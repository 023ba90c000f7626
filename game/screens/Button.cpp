// SPDX-License-Identifier: MIT
#include "game/screens/Button.h"

#include "engine/core/Director.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "game/shell/GameFont.h"

using namespace engine;

namespace {
constexpr const char* kImage = "button.png";
constexpr const char* kPressedImage = "buttonClicked.png";
}  // namespace

void Button::listFiles(AssetList& out) { out.add({kImage, kPressedImage, kGameFont}); }

namespace {
// Stretched, not wrapped: short and long captions both fill 80 % of the picture.
void addCaption(Sprite* sprite, const char* text, const Color3B& color) {
    Label* label = Label::createWithTTF(text, kGameFont, 12, Size(0, 0), TextHAlignment::LEFT, TextVAlignment::TOP);
    const Rect box = sprite->getBoundingBox();
    label->setPosition(box.size.width / 2, box.size.height / 2);
    const Size spriteSize = sprite->getContentSize();
    const Size labelSize = label->getContentSize();
    if (labelSize.width > 0 && labelSize.height > 0) {
        label->setScaleX(0.8f * spriteSize.width / labelSize.width);
        label->setScaleY(0.8f * spriteSize.height / labelSize.height);
    }
    label->setColor(color);
    sprite->addChild(label);
}
}  // namespace

MenuItem* Button::createButton(const char* text, float scale, Menu* menu, Action action) {
    Sprite* normal = Sprite::create(kImage);
    Sprite* pressed = Sprite::create(kPressedImage);
    if (!normal || !pressed || !menu) return nullptr;
    addCaption(normal, text, Color3B::YELLOW);
    addCaption(pressed, text, Color3B::GRAY);
    MenuItemSprite* item = MenuItemSprite::create(normal, pressed, std::move(action));
    item->setScale(Director::getInstance().getContentScaleFactor() * scale);
    menu->addChild(item);
    return item;
}
