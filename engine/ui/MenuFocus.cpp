// SPDX-License-Identifier: MIT
#include "engine/ui/MenuFocus.h"

#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ScrollView.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Gives the nearest enclosing scroll view. The search starts at the parent, so a scroll view does
// not count as its own.
ScrollView* scrollViewAbove(const Node* node) {
    for (Node* n = node ? node->getParent() : nullptr; n; n = n->getParent())
        if (auto* view = dynamic_cast<ScrollView*>(n)) return view;
    return nullptr;
}

// The focus frame's bands, in units outside the item's box: an inner dark line, the light band
// and the outer dark line.
constexpr float kFrameInner = 1.f;
constexpr float kFrameBand = 3.5f;
constexpr float kFrameOuter = 4.5f;

Rect visibleRect() {
    const Director& director = Director::getInstance();
    return Rect(director.getVisibleOrigin(), director.getVisibleSize());
}

}  // namespace

MenuFocus* MenuFocus::create() { return createAutoreleased<MenuFocus>(); }

// Keeps the order of the menus and of their children, which becomes the Tab order. Hidden and
// disabled items are included, since canFocus() sorts them out later.
std::vector<MenuItem*> MenuFocus::itemsOf(std::initializer_list<const Menu*> menus) {
    std::vector<MenuItem*> items;
    for (const Menu* menu : menus)
        if (menu)
            for (Node* child : menu->getChildren())
                if (auto* item = dynamic_cast<MenuItem*>(child)) items.push_back(item);
    return items;
}

MenuFocus* MenuFocus::createModalOnLast(const Menu* menu) {
    MenuFocus* focus = create();
    const std::vector<MenuItem*> items = itemsOf({menu});
    // The list must be set first, because focus() ignores an item that is not in it.
    focus->setItems(items);
    if (!items.empty()) focus->focus(items.back());
    focus->setModal(true);
    return focus;
}

bool MenuFocus::init() {
    backKeys_ = {SDLK_ESCAPE, SDLK_AC_BACK, pad::B};
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](int key, Event* event) {
        // The key's action may remove this node, so it is kept alive until the handler ends.
        // modal_ is copied beforehand for the same key, so a change made by the action applies
        // from the next one. A modal focus also stops keys it has no use for.
        RefPtr<MenuFocus> keep(this);
        const bool modal = modal_;
        if (onKey(key) || modal) event->stopPropagation();
    };
    keys->onKeyReleased = [this](int key, Event*) {
        if (key == SDLK_LSHIFT || key == SDLK_RSHIFT) shiftDown_ = false;
    };
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

Rect MenuFocus::worldBox(const Node* item) {
    // A picture scaled inside its item is drawn smaller than the item's box: frame the picture.
    const auto* sprite = dynamic_cast<const MenuItemSprite*>(item);
    const Node* shown = sprite && sprite->getNormalImage() ? sprite->getNormalImage() : item;
    const Size s = shown->getContentSize();
    return transformRect(Rect(0, 0, s.width, s.height), shown->getNodeToWorldTransform());
}

// The item must be running and enabled, with itself and its ancestors visible and no disabled menu
// above it. Inside a scroll view only the view has to touch the screen, since focusing scrolls the
// item into sight; elsewhere the item's centre must be on the screen.
bool MenuFocus::canFocus(const MenuItem* item) {
    if (!item || !item->isRunning() || !item->isEnabled()) return false;
    for (const Node* n = item; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
        if (const auto* menu = dynamic_cast<const Menu*>(n); menu && !menu->isEnabled()) return false;
    }
    const Rect screen = visibleRect();
    if (const ScrollView* view = scrollViewAbove(item)) return worldBox(view).intersectsRect(screen);
    const Rect box = worldBox(item);
    return screen.containsPoint(Vec2(box.getMidX(), box.getMidY()));
}

// Keeps the focus if the focused item is in the new list. Otherwise it goes to the first item that
// can take it, or to the first item when none can, ready for when that one becomes usable. An
// empty list clears it.
void MenuFocus::setItems(const std::vector<MenuItem*>& items) {
    items_.clear();
    bool kept = false;
    for (MenuItem* item : items) {
        if (!item) continue;
        items_.emplace_back(item);
        kept = kept || item == focused_.get();
    }
    if (!kept) {
        focused_ = items_.empty() ? nullptr : items_.front();
        for (auto& item : items_) {
            if (canFocus(item.get())) {
                focused_ = item;
                break;
            }
        }
    }
    show(focused_.get());
}

void MenuFocus::focus(MenuItem* item) {
    for (auto& listed : items_) {
        if (listed.get() == item) {
            focused_ = item;
            show(item);
            return;
        }
    }
}

// Gives null while the focused item is unusable, but focused_ itself stays, so the focus returns
// once the item can take it again.
MenuItem* MenuFocus::getFocused() const { return canFocus(focused_.get()) ? focused_.get() : nullptr; }

void MenuFocus::show(MenuItem* item) {
    if (!item) return;
    if (ScrollView* view = scrollViewAbove(item)) view->scrollToShow(item);
}

void MenuFocus::step(int by) {
    const int n = static_cast<int>(items_.size());
    if (n == 0) return;
    int at = 0;
    for (int i = 0; i < n; ++i)
        if (items_[i].get() == focused_.get()) at = i;
    for (int tried = 1; tried <= n; ++tried) {
        // C++ keeps the sign in %, hence the added n: with three items, at 0 and by -1, -1 % 3 is
        // -1 and the index becomes 2. Unusable items are stepped over, and the loop ends after one
        // full round.
        MenuItem* next = items_[((at + by * tried) % n + n) % n].get();
        if (canFocus(next)) {
            focus(next);
            return;
        }
    }
}

// Picks the item with the lowest score in the given direction and leaves the focus alone when
// there is none, without wrapping round. With nothing usable focused, it takes the next usable
// item in the list, whatever the direction.
void MenuFocus::move(const Vec2& direction) {
    MenuItem* from = getFocused();
    if (!from) {
        step(1);
        return;
    }
    const Rect a = worldBox(from);
    const Vec2 centre(a.getMidX(), a.getMidY());
    MenuItem* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (auto& item : items_) {
        if (item.get() == from || !canFocus(item.get())) continue;
        const Rect b = worldBox(item.get());
        const Vec2 d = Vec2(b.getMidX(), b.getMidY()) - centre;
        const float along = d.x * direction.x + d.y * direction.y;
        // Leaves out items behind or level with the current one.
        if (along <= 1.f) continue;
        const float across = std::fabs(d.x * direction.y - d.y * direction.x);
        // Straight ahead beats a nearer item far off to the side.
        const float score = along + 2.f * across;
        if (score < bestScore) {
            bestScore = score;
            best = item.get();
        }
    }
    if (best) focus(best);
}

// True means the key was used and should go no further. Shift is only noted, for Tab, and a back
// key without a back action is left to other listeners. Back keys are tested before the switch, so
// they take precedence over the other uses there.
bool MenuFocus::onKey(int key) {
    if (key == SDLK_LSHIFT || key == SDLK_RSHIFT) {
        shiftDown_ = true;
        return false;
    }
    if (std::find(backKeys_.begin(), backKeys_.end(), key) != backKeys_.end()) {
        if (!back_) return false;
        // A copy: the action may remove this screen.
        std::function<void()> back = back_;
        back();
        return true;
    }
    switch (key) {
    case SDLK_LEFT:
    case pad::Left: move(Vec2(-1, 0)); return true;
    case SDLK_RIGHT:
    case pad::Right: move(Vec2(1, 0)); return true;
    case SDLK_UP:
    case pad::Up: move(Vec2(0, 1)); return true;
    case SDLK_DOWN:
    case pad::Down: move(Vec2(0, -1)); return true;
    case SDLK_TAB: step(shiftDown_ ? -1 : 1); return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE:
    case pad::A:
        if (MenuItem* item = getFocused()) {
            // Holds the item through activate(), whose action may remove it from its menu.
            RefPtr<MenuItem> keep(item);
            item->activate();
        }
        return true;
    default: return false;
    }
}

void MenuFocus::draw(Renderer& renderer, const AffineTransform&) {
    MenuItem* item = getFocused();
    if (!item) return;
    const ScrollView* view = scrollViewAbove(item);
    if (view) renderer.pushClipRect(worldBox(view));
    const Rect box = worldBox(item);
    auto quad = [&](float ax, float ay, float bx, float by, const Color4F& c, BlendMode blend) {
        const TexturedVertex v[4] = {{{ax, ay}, {0, 0}, c},
                                     {{bx, ay}, {0, 0}, c},
                                     {{bx, by}, {0, 0}, c},
                                     {{ax, by}, {0, 0}, c}};
        renderer.drawQuad(nullptr, v, blend);
    };
    // A band `from` to `to` units outside the box.
    auto ring = [&](float from, float to, const Color4F& c) {
        const float x0 = box.getMinX() - to, y0 = box.getMinY() - to;
        const float x1 = box.getMaxX() + to, y1 = box.getMaxY() + to;
        const float t = to - from;
        quad(x0, y0, x1, y0 + t, c, BlendMode::Alpha);
        quad(x0, y1 - t, x1, y1, c, BlendMode::Alpha);
        quad(x0, y0 + t, x0 + t, y1 - t, c, BlendMode::Alpha);
        quad(x1 - t, y0 + t, x1, y1 - t, c, BlendMode::Alpha);
    };
    // A warm light added over the item, so the focused one stands out brighter (a glow blended
    // over it dimmed a light button, as if it were disabled). The frame is told by its lightness,
    // not its hue, so that it stands out as well to a player who cannot tell red from green
    // (the game's orange buttons and boards and its green meadows look alike then): a pale gold
    // band between two dark lines, which show it on a light sky too.
    quad(box.getMinX(), box.getMinY(), box.getMaxX(), box.getMaxY(), Color4F(1.f, 0.9f, 0.5f, 0.18f),
         BlendMode::Additive);
    const Color4F dark(0.17f, 0.1f, 0.03f, 1.f);
    ring(0.f, kFrameInner, dark);
    ring(kFrameInner, kFrameBand, Color4F(1.f, 0.87f, 0.35f, 1.f));
    ring(kFrameBand, kFrameOuter, dark);
    if (view) renderer.popClipRect();
}

}  // namespace engine
