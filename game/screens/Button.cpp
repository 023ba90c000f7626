// SPDX-License-Identifier: MIT
#include "game/screens/Button.h"

#include "engine/core/Director.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "game/shell/GameFont.h"

#include <algorithm>
#include <utility>

using namespace engine;

namespace {
// Builds menu items from a normal and a pressed picture, each with its own caption as a child, and
// adds them to the caller's menu. createButton stretches the caption to the picture and scales the
// whole item evenly; createSized stretches the item to an exact size and keeps the caption's
// proportions. Both return nullptr before touching the menu when a picture or the menu is missing.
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
        // Each axis gets its own factor: a caption 50 wide on a picture 200 wide is scaled by 3.2
        // to 160. An empty caption has no width to divide by and keeps its scale.
        label->setScaleX(0.8f * spriteSize.width / labelSize.width);
        label->setScaleY(0.8f * spriteSize.height / labelSize.height);
    }
    label->setColor(color);
    sprite->addChild(label);
}
}  // namespace

MenuItem* Button::createSized(const std::string& text, float width, float height, Menu* menu, Action action) {
    Sprite* normal = Sprite::create(kImage);
    Sprite* pressed = Sprite::create(kPressedImage);
    if (!normal || !pressed || !menu) return nullptr;
    const Size picture = normal->getContentSize();
    // The scales below divide by both sides of the picture.
    if (picture.width <= 0 || picture.height <= 0) return nullptr;
    const float sx = width / picture.width;
    const float sy = height / picture.height;
    for (auto [sprite, color] : {std::pair{normal, Color3B::YELLOW}, std::pair{pressed, Color3B::GRAY}}) {
        // The item is stretched to the size: the caption undoes the stretch, then fits 80 % of
        // the width or 60 % of the height, whichever is tighter.
        Label* label = Label::createWithTTF(text, kGameFont, 12, Size(0, 0), TextHAlignment::LEFT, TextVAlignment::TOP);
        const Size caption = label->getContentSize();
        // For a 120 x 40 button, a 10 x 16 caption gets min(9.6, 1.5) = 1.5, limited by height; a
        // 150 x 16 one gets min(0.64, 1.5) = 0.64, limited by width.
        const float fit = caption.width > 0 && caption.height > 0
                              ? std::min(0.8f * width / caption.width, 0.6f * height / caption.height)
                              : 1.f;
        // The item's sx and sy multiply back in, so on screen both axes end up scaled by fit
        // alone.
        label->setScaleX(fit / sx);
        label->setScaleY(fit / sy);
        // In the picture's own units, not width and height: the label is a child and is stretched
        // along with it.
        label->setPosition(0.5f * picture.width, 0.5f * picture.height);
        label->setColor(color);
        sprite->addChild(label);
    }
    MenuItemSprite* item = MenuItemSprite::create(normal, pressed, std::move(action));
    item->setScaleX(sx);
    item->setScaleY(sy);
    menu->addChild(item);
    return item;
}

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
