// SPDX-License-Identifier: MIT
#pragma once
// A layer of menu items that is one touch target: a touch on an enabled, visible item selects it,
// and releasing inside that item fires it. It claims (and swallows) only touches that begin on an
// item. Items sit relative to the menu's origin, which starts at the centre of the design area.

#include "engine/core/Layer.h"
#include "engine/ui/MenuItem.h"

#include <vector>

namespace engine {

class EventListenerTouchOneByOne;
class Touch;

class Menu : public Layer {
public:
    // Null items are skipped, so a trailing nullptr is harmless.
    template <class... Items>
    static Menu* create(Items... items) {
        return createWithArray({static_cast<MenuItem*>(items)...});
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    bool initWithArray(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // A row centred on the menu's origin (y = 0): each item takes its width times its x scale,
    // with `padding` between neighbours (negative overlaps them).
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5.f); }
    void alignItemsHorizontallyWithPadding(float padding);
    // A column centred on the origin (x = 0), first item on top.
    void alignItemsVertically() { alignItemsVerticallyWithPadding(5.f); }
    void alignItemsVerticallyWithPadding(float padding);

    void onExit() override;

protected:
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    Menu() = default;

private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled();
    MenuItem* itemForTouch(const Touch* touch) const;
    bool shownOnScreen() const;

    bool enabled_ = true;
    bool tracking_ = false;
    RefPtr<MenuItem> selected_;
};

}  // namespace engine
