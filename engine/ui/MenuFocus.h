// SPDX-License-Identifier: MIT
#pragma once
// Keyboard and controller focus over the menu items of one screen, whatever menus they sit in.
// The arrows and the d-pad move it to the nearest item that way, Tab and Shift+Tab step through
// the items in order, Enter, Space and the controller's A press the focused item, and the back
// keys (Esc, a phone's back key and the controller's B unless set otherwise) call the back
// action. The focused item is framed. Key-ups always pass on, so a pedal key let go while a menu
// is up still lifts its pedal.
//
// An item takes the focus while it is running, shown, enabled, in an enabled menu and on screen:
// an item still sliding in from outside the window cannot be pressed by a key. Items inside a
// scroll view count as on screen while the view is, and the view scrolls to show the focus.

#include "engine/core/Node.h"
#include "engine/ui/MenuItem.h"

#include <functional>
#include <vector>

namespace engine {

class Menu;

class MenuFocus : public Node {
public:
    static MenuFocus* create();
    // A modal focus over one board's menu (pause, result, popup), on its last item: these boards
    // put the way on at the end of the row.
    static MenuFocus* createModalOnLast(const Menu* menu);
    // The menu items of `menus`, in their order; a menu nested in one counts as its own.
    static std::vector<MenuItem*> itemsOf(std::initializer_list<const Menu*> menus);
    bool init() override;

    // The items in their stepping order; the focus stays on its item if that is still listed,
    // else it goes to the first one that can take it.
    void setItems(const std::vector<MenuItem*>& items);
    std::size_t getItemCount() const { return items_.size(); }
    void focus(MenuItem* item);
    // The focused item, or nullptr while none can take the focus.
    MenuItem* getFocused() const;

    void setBackAction(std::function<void()> action) { back_ = std::move(action); }
    void setBackKeys(std::vector<int> keys) { backKeys_ = std::move(keys); }
    // A modal focus (pause menu, result, popup) keeps every key-down from the screen behind it.
    void setModal(bool modal) { modal_ = modal; }

    // Whether `item` can take the focus now.
    static bool canFocus(const MenuItem* item);
    // The item's box in world units (its picture's, for a sprite item).
    static Rect worldBox(const Node* item);

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    MenuFocus() = default;

private:
    // True when the key was one of this focus's.
    bool onKey(int keyCode);
    void move(const Vec2& direction);
    void step(int by);
    void show(MenuItem* item);

    std::vector<RefPtr<MenuItem>> items_;
    RefPtr<MenuItem> focused_;
    std::function<void()> back_;
    std::vector<int> backKeys_;
    bool modal_ = false;
    bool shiftDown_ = false;
};

}  // namespace engine
