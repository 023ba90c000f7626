// SPDX-License-Identifier: MIT
#include "engine/ui/Menu.h"

#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"
#include "engine/ui/ScrollView.h"

namespace engine {

// Shows a set of items and turns touches into presses on them. A touch that begins on an item
// starts tracking and highlights it, moving shifts the highlight to whatever item is under the
// finger, and lifting activates the item if the finger is still on it. `tracking_` and `selected_`
// carry the press between these steps; a cancelled touch, disabling the menu or leaving the stage
// clears both.
Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    menu->initWithArray(items);
    menu->autorelease();
    return menu;
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    Layer::init();
    const Size win = Director::getInstance().getWinSize();
    setPosition(win.width * 0.5f, win.height * 0.5f);
    int z = 0;
    // Null items are skipped without using up a z value; later items get a higher one.
    for (MenuItem* item : items)
        if (item) addChild(item, z++);

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    listener->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    listener->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    listener->onTouchCancelled = [this](Touch*, Event*) { onTouchCancelled(); };
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void Menu::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Disabling in the middle of a press drops it, so lifting the finger afterwards activates
    // nothing.
    if (!enabled) onTouchCancelled();
}

bool Menu::shownOnScreen() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    const auto& children = getChildren();
    // Goes from the last child to the first, so where items overlap the later one gets the touch.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    // While one finger is tracked a second one is refused, so it cannot replace the selected item.
    if (tracking_ || !enabled_ || !isRunning() || !shownOnScreen()) return false;
    // Items scrolled out of a scroll view are clipped away: they cannot be pressed there.
    for (const Node* n = getParent(); n; n = n->getParent()) {
        if (const auto* view = dynamic_cast<const ScrollView*>(n)) {
            const Size s = view->getContentSize();
            if (!Rect(0, 0, s.width, s.height).containsPoint(view->convertToNodeSpace(touch->getLocation())))
                return false;
        }
    }
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    selected_ = item;
    tracking_ = true;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!tracking_) return;
    MenuItem* item = itemForTouch(touch);
    // `item` may be null: sliding off removes the highlight but keeps tracking, so sliding back on
    // selects again.
    if (item == selected_.get()) return;
    if (selected_) selected_->unselected();
    selected_ = item;
    if (selected_) selected_->selected();
}

void Menu::onTouchEnded(Touch* touch) {
    if (!tracking_) return;
    tracking_ = false;
    // The local reference keeps the item alive while activate() runs, even if that removes it from
    // the menu. The press is already cleared by then.
    RefPtr<MenuItem> item = selected_;
    selected_.reset();
    if (!item) return;
    item->unselected();
    if (enabled_ && itemForTouch(touch) == item.get()) item->activate();
}

void Menu::onTouchCancelled() {
    tracking_ = false;
    if (selected_) selected_->unselected();
    selected_.reset();
}

void Menu::onExit() {
    // A press left open here would keep `tracking_` set, and the menu would refuse touches when
    // shown again.
    onTouchCancelled();
    Layer::onExit();
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    const auto& children = getChildren();
    // Starting at minus one padding cancels the extra one the loop adds. Widths 100 and 60 with
    // padding 10 give 170, so x starts at -85 and the centres fall at -35 and 55.
    float width = -padding;
    for (Node* c : children) width += c->getContentSize().width * c->getScaleX() + padding;
    float x = -width * 0.5f;
    for (Node* c : children) {
        const float w = c->getContentSize().width * c->getScaleX();
        c->setPosition(x + w * 0.5f, 0.f);
        x += w + padding;
    }
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    const auto& children = getChildren();
    float height = -padding;
    for (Node* c : children) height += c->getContentSize().height * c->getScaleY() + padding;
    // y runs downwards from the top edge, so the first child is highest: two heights of 40 with
    // padding 10 give centres at 25 and -25.
    float y = height * 0.5f;
    for (Node* c : children) {
        const float h = c->getContentSize().height * c->getScaleY();
        c->setPosition(0.f, y - h * 0.5f);
        y -= h + padding;
    }
}

}  // namespace engine
