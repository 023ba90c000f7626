// SPDX-License-Identifier: MIT
#include "UiFixture.h"

#include "engine/core/EventListener.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuFocus.h"
#include "engine/ui/ScrollView.h"

#include <SDL_keycode.h>

#include <string>
#include <vector>

using namespace engine;

// A 3 x 2 grid of 40 x 40 items, each counting its presses, with a focus over all of them.
class MenuFocusTest : public UiFixture {
protected:
    // Items are numbered row by row from the top left, so row 1, column 2 is item 5 at (100, -50).
    // Each callback captures its index by value, because the loop variable is gone by the time a
    // key presses the item.
    void SetUp() override {
        UiFixture::SetUp();
        for (int row = 0; row < 2; ++row) {
            for (int col = 0; col < 3; ++col) {
                const int index = row * 3 + col;
                auto* item = MenuItemSprite::create(block(40, 40), nullptr, [this, index](Ref*) { ++presses[index]; });
                item->setPosition(-100.f + 100.f * col, 50.f - 100.f * row);
                items.push_back(item);
            }
        }
        menu = Menu::createWithArray(items);
        scene->addChild(menu);
        focus = MenuFocus::create();
        focus->setItems(items);
        scene->addChild(focus, 10);
    }
    static void key(int code) {
        input().keyDown(code);
        input().keyUp(code);
    }
    // Gives -1 when nothing is focused or the focused item is not one of the grid's.
    int focusedIndex() const {
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i] == focus->getFocused()) return static_cast<int>(i);
        return -1;
    }
    std::vector<MenuItem*> items;
    Menu* menu = nullptr;
    MenuFocus* focus = nullptr;
    int presses[6] = {};
};

TEST_F(MenuFocusTest, ArrowsMoveToTheNearestItemThatWayAndStopAtTheEdges) {
    struct Step {
        int key;
        int expected;
    };
    // The focus carries over from step to step, so each expected index depends on the one before:
    // a repeated Right stays on 2, and Down then leads to 5.
    const Step steps[] = {{SDLK_RIGHT, 1}, {SDLK_RIGHT, 2}, {SDLK_RIGHT, 2}, {SDLK_DOWN, 5},
                          {SDLK_DOWN, 5},  {SDLK_LEFT, 4},  {SDLK_UP, 1},    {SDLK_UP, 1},
                          {pad::Left, 0},  {pad::Down, 3},  {pad::Right, 4}, {pad::Up, 1}};
    EXPECT_EQ(focusedIndex(), 0);
    for (const Step& s : steps) {
        key(s.key);
        EXPECT_EQ(focusedIndex(), s.expected) << "after key " << s.key;
    }
}

TEST_F(MenuFocusTest, TabStepsInOrderAndWrapsShiftTabGoesBack) {
    for (int expected : {1, 2, 3, 4, 5, 0}) {
        key(SDLK_TAB);
        EXPECT_EQ(focusedIndex(), expected);
    }
    // key releases only Tab, so Shift stays held across the call. Going back from 0 wraps to 5,
    // and the plain Tab afterwards wraps forward to 0 again.
    input().keyDown(SDLK_LSHIFT);
    key(SDLK_TAB);
    EXPECT_EQ(focusedIndex(), 5);
    input().keyUp(SDLK_LSHIFT);
    key(SDLK_TAB);
    EXPECT_EQ(focusedIndex(), 0);
}

TEST_F(MenuFocusTest, EnterSpaceAndPadAPressTheFocusedItemOnly) {
    focus->focus(items[4]);
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    // Four keys must make exactly four presses, so a key's release may not count as a second one.
    for (int code : {int(SDLK_RETURN), int(SDLK_KP_ENTER), int(SDLK_SPACE), pad::A}) key(code);
    EXPECT_EQ(presses[4], 4);
    for (int i : {0, 1, 2, 3, 5}) EXPECT_EQ(presses[i], 0) << i;
}

TEST_F(MenuFocusTest, HiddenDisabledAndOffScreenItemsAreSkippedAndNeverPressed) {
    items[1]->setVisible(false);
    items[2]->setEnabled(false);
    items[4]->setPosition(-100.f + 100.f * 1, 50.f - 100.f * 1 - 400.f);  // below the window
    // Nothing else on the top row can take the focus: the nearest item to the right is below.
    key(SDLK_RIGHT);
    // Item 3 lies straight below item 0, not to its right, which leaves 5. Going left from 5, item
    // 3 is 200 away and item 0 about 224, so 3 wins.
    EXPECT_EQ(focusedIndex(), 5);
    key(SDLK_LEFT);
    EXPECT_EQ(focusedIndex(), 3);
    key(SDLK_TAB);
    EXPECT_EQ(focusedIndex(), 5);
    // Asking for an item that cannot take the focus clears it instead of leaving it on 5, and
    // Return then has nothing to press.
    focus->focus(items[4]);
    EXPECT_EQ(focus->getFocused(), nullptr);
    key(SDLK_RETURN);
    EXPECT_EQ(presses[4], 0);
    // Item 0 is itself still visible and enabled; disabling its menu is enough to rule it out.
    menu->setEnabled(false);
    EXPECT_FALSE(MenuFocus::canFocus(items[0]));
}

TEST_F(MenuFocusTest, BackKeysCallTheBackActionAndModalFocusKeepsKeyDownsFromBehind) {
    int backs = 0;
    focus->setBackAction([&] { ++backs; });
    key(SDLK_ESCAPE);
    key(pad::B);
    EXPECT_EQ(backs, 2);
    // The new list replaces the default keys, so Escape no longer counts and only P raises the
    // total from 2 to 3.
    focus->setBackKeys({SDLK_p});
    key(SDLK_ESCAPE);
    key(SDLK_p);
    EXPECT_EQ(backs, 3);

    // A listener behind the focus (drawn under it) hears what the focus does not take.
    Node* behind = Node::create();
    scene->addChild(behind, -1);
    std::vector<std::string> heard;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [&](int code, Event*) { heard.push_back("down " + std::to_string(code)); };
    listener->onKeyReleased = [&](int code, Event*) { heard.push_back("up " + std::to_string(code)); };
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, behind);
    // Right moves the focus, so its key down is taken, while D means nothing to the focus and
    // passes through. Releases get through in both cases.
    key(SDLK_RIGHT);
    key(SDLK_d);
    EXPECT_EQ(heard, (std::vector<std::string>{"up " + std::to_string(SDLK_RIGHT), "down " + std::to_string(SDLK_d),
                                               "up " + std::to_string(SDLK_d)}));
    heard.clear();
    // A modal focus also holds back key downs it has no use for, but the release of D is still
    // heard.
    focus->setModal(true);
    key(SDLK_d);
    EXPECT_EQ(heard, (std::vector<std::string>{"up " + std::to_string(SDLK_d)}));
}

TEST_F(MenuFocusTest, FrameIsDrawnAroundTheFocusedItem) {
    // The view has to exist before renderFrame, as the pixels are read back from its renderer.
    ASSERT_TRUE(Director::getInstance().createHeadlessView(480, 320));
    focus->focus(items[5]);
    Director::getInstance().renderFrame();
    const Rect box = MenuFocus::worldBox(items[5]);
    int w = 0, h = 0;
    const auto px = Director::getInstance().getRenderer()->readPixels(w, h);
    ASSERT_EQ(w, 480);
    // Pixel rows run from the top and world y from the bottom, hence the flip: with h at 320, y
    // 0.5 falls in row 319. Each pixel takes four bytes, and x and y must lie inside the picture.
    const auto at = [&](float x, float y) {
        const std::size_t i = (static_cast<std::size_t>(h - 1 - static_cast<int>(y)) * w + static_cast<int>(x)) * 4;
        return Color4B(px[i], px[i + 1], px[i + 2], px[i + 3]);
    };
    // Just outside the item's box, going out: a dark line, a light band, a dark line (told
    // apart by lightness, whatever colours a player sees), and nothing of it further off.
    std::string bands;
    // Samples one pixel apart, from 0.5 to 7.5 below the box, with equal neighbours merged, so D D
    // L L D reads as "DLD" whatever the thickness of the lines.
    for (float out = 0.5f; out < 8.f; out += 1.f) {
        const Color4B c = at(box.getMidX(), box.getMinY() - out);
        const int light = (c.r + c.g + c.b) / 3;
        // A dark line needs some red or green, so a plain black background gives '.' and is not
        // mistaken for part of the frame.
        const char band = light > 170 ? 'L' : c.a > 0 && light < 60 && (c.r || c.g) ? 'D' : '.';
        if (bands.empty() || bands.back() != band) bands += band;
    }
    EXPECT_EQ(bands.substr(0, 3), "DLD") << bands;
    const Color4B far = at(box.getMidX(), box.getMinY() - 30.f);
    EXPECT_EQ(far.r, 0);
    Director::getInstance().destroyView();
}

TEST_F(MenuFocusTest, TheScrollViewAroundTheFocusBringsItIntoView) {
    ScrollView* view = ScrollView::create();
    view->setAnchorPoint({0, 0});
    view->setPosition(0, 0);
    view->setContentSize({480, 320});
    view->setInnerContainerSize({2000, 320});
    std::vector<MenuItem*> strip;
    for (int i = 0; i < 10; ++i) {
        auto* item = MenuItemSprite::create(block(100, 100), nullptr, nullptr);
        // Centres are 190 apart and items 100 wide, so item 2 spans 430 to 530 and is the first
        // that needs scrolling to fit into 480.
        item->setPosition(100.f + 190.f * i, 160.f);
        strip.push_back(item);
    }
    Menu* stripMenu = Menu::createWithArray(strip);
    stripMenu->setPosition(0, 0);
    view->addChild(stripMenu);
    scene->addChild(view);
    // The focus is handed only the items, not the view, and stays a child of the scene. It starts
    // on the first item, so the first Right must reach strip[1].
    focus->setItems(strip);
    for (int i = 1; i < 10; ++i) {
        key(SDLK_RIGHT);
        ASSERT_EQ(focus->getFocused(), strip[i]);
        const Rect box = MenuFocus::worldBox(strip[i]);
        EXPECT_GE(box.getMinX(), 0.f) << i;
        EXPECT_LE(box.getMaxX(), 480.f) << i;
    }
    // The last item ends at 1860, so fitting it into 480 takes a shift of at least 1380 to the
    // left.
    EXPECT_LT(view->getInnerContainerPosition().x, -1000.f);
    key(SDLK_TAB);  // wraps to the first
    EXPECT_GE(MenuFocus::worldBox(strip[0]).getMinX(), 0.f);
}
