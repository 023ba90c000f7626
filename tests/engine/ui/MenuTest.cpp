// SPDX-License-Identifier: MIT
#include "UiFixture.h"

#include "engine/core/Layer.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

using namespace engine;

using MenuTest = UiFixture;

namespace {
// A 40 x 20 item; the menu sits at the centre (240, 160), the item at its origin.
MenuItemSprite* counterItem(int& presses, Sprite** normal = nullptr, Sprite** pressed = nullptr) {
    // Both looks are 40 x 20 blocks. They differ only in the red channel, 255 for the normal look
    // and 0 for the pressed one.
    Sprite* n = UiFixture::block(40, 20);
    Sprite* p = UiFixture::block(40, 20, 0);
    // The out pointers are optional. Only a test that checks which look is showing passes them.
    if (normal) *normal = n;
    if (pressed) *pressed = p;
    // The callback holds a reference to the caller's counter, so the counter has to outlive every
    // touch sent to the item.
    return MenuItemSprite::create(n, p, [&presses](Ref*) { ++presses; });
}
}  // namespace

// The item is centred on (240, 160), so it covers x 220 to 260 and y 150 to 170. A press needs
// both the start and the release of the touch inside that box. The two sprites swap visibility to
// show whether the item is held.
TEST_F(MenuTest, ItemFiresOnReleaseInsideOnly) {
    int presses = 0;
    Sprite *normal = nullptr, *pressed = nullptr;
    Menu* menu = Menu::create(counterItem(presses, &normal, &pressed), nullptr);
    scene->addChild(menu);

    input().touchBegan(0, {245, 165});
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_FALSE(normal->isVisible());
    // The release point differs from the start point but is still inside the box, so the small
    // movement does not cancel the press.
    input().touchEnded(0, {250, 162});
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(pressed->isVisible());

    // Slide off and release outside: no press, normal look again.
    input().touchBegan(0, {245, 165});
    // x = 300 is past the right edge at 260. The normal look has to return during the move, before
    // the finger lifts.
    input().touchMoved(0, {300, 165});
    EXPECT_TRUE(normal->isVisible());
    input().touchEnded(0, {300, 165});
    EXPECT_EQ(presses, 1);

    // A touch that begins outside does not press even if it ends on the item.
    input().touchBegan(0, {300, 165});
    input().touchEnded(0, {240, 160});
    EXPECT_EQ(presses, 1);

    // Slide off and back on: it fires.
    input().touchBegan(0, {245, 165});
    input().touchMoved(0, {300, 165});
    input().touchMoved(0, {241, 161});
    input().touchEnded(0, {241, 161});
    EXPECT_EQ(presses, 2);
}

TEST_F(MenuTest, DisabledMenuOrItemIgnoresTouchesAndLetsThemThrough) {
    int presses = 0, behind = 0;
    auto* back = EventListenerTouchOneByOne::create();
    back->onTouchBegan = [&](Touch*, Event*) {
        ++behind;
        // Returning false counts the touch without claiming it, so this listener is asked again on
        // every tap that gets past the menu.
        return false;
    };
    // The listener is tied to the scene and the menu is a child of it, so the menu is offered the
    // touch first. `behind` therefore grows only when the menu declines.
    input().addEventListenerWithSceneGraphPriority(back, scene);
    MenuItemSprite* item = counterItem(presses);
    Menu* menu = Menu::create(item);
    scene->addChild(menu);

    menu->setEnabled(false);
    tap({240, 160});
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(behind, 1);

    menu->setEnabled(true);
    // The menu itself is enabled again here. With its only item disabled it has nothing to press
    // and must still let the touch through.
    item->setEnabled(false);
    tap({240, 160});
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(behind, 2);

    item->setEnabled(true);
    tap({240, 160});
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(behind, 2);  // swallowed by the menu

    menu->setVisible(false);
    tap({240, 160});
    EXPECT_EQ(presses, 1);
}

TEST_F(MenuTest, ButtonMayRemoveItsOwnLayerAndPushAScene) {
    Layer* overlay = Layer::create();
    scene->addChild(overlay, 5);
    Scene* next = Scene::create();
    // The callback removes the layer that holds the menu and this item while the item's own
    // handler is still running. Both must survive until the handler returns. The item also has no
    // pressed sprite, so holding it must work without one.
    auto* item = MenuItemSprite::create(block(40, 20), nullptr, [&](Ref* sender) {
        EXPECT_NE(dynamic_cast<MenuItem*>(sender), nullptr);
        overlay->removeFromParent();
        Director::getInstance().pushScene(next);
    });
    overlay->addChild(Menu::create(item));
    tap({240, 160});
    // No frame has run since the tap, so this shows that the callback and the removal happen
    // inside the touch call itself. The pushed scene is checked only after a frame step.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    Director::getInstance().stepFrame();
    EXPECT_EQ(Director::getInstance().getRunningScene(), next);
}

// The row is centred on x = 0 and each item is placed by its centre. With padding 10 the total is
// 40 + 20 + 60 + 2 * 10 = 140, so the row starts at -70. The centres are -70 + 20 = -50, then -20
// + 10 = -10, then 10 + 30 = 40. Negative padding makes the items overlap.
TEST_F(MenuTest, AlignsItemsInACentredRow) {
    struct Case {
        float padding;
        std::vector<float> expectedX;
    };
    // Widths 40, 20 (10 scaled by 2), 60 -> total 120 plus padding.
    const Case cases[] = {
        {0.f, {-40, -10, 30}},
        {10.f, {-50, -10, 40}},
        {-10.f, {-30, -10, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.padding);
        auto* a = MenuItemSprite::create(block(40, 20), nullptr);
        auto* b = MenuItemSprite::create(block(10, 20), nullptr);
        // The layout must use the scaled width, 20. The unscaled 10 would shift all three
        // positions.
        b->setScale(2);
        auto* d = MenuItemSprite::create(block(60, 20), nullptr);
        // A stray height that the alignment has to reset to 0.
        d->setPositionY(33);
        Menu* menu = Menu::create(a, b, d);
        menu->alignItemsHorizontallyWithPadding(c.padding);
        EXPECT_FLOAT_EQ(a->getPositionX(), c.expectedX[0]);
        EXPECT_FLOAT_EQ(b->getPositionX(), c.expectedX[1]);
        EXPECT_FLOAT_EQ(d->getPositionX(), c.expectedX[2]);
        EXPECT_FLOAT_EQ(d->getPositionY(), 0.f);
    }
}

TEST_F(MenuTest, OverlappingItemsPressTheFrontOne) {
    int first = 0, second = 0;
    auto* a = MenuItemSprite::create(block(40, 20), nullptr, [&](Ref*) { ++first; });
    auto* b = MenuItemSprite::create(block(40, 20), nullptr, [&](Ref*) { ++second; });
    // The items now cover x 220 to 260 and 240 to 280, so the tap at x = 250 lies in both. The
    // later item of the menu is in front and takes it alone.
    b->setPosition(20, 0);
    scene->addChild(Menu::create(a, b));
    tap({250, 160});
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(MenuTest, LabelItemGrowsWhileHeld) {
    // The label item accepts a plain node, here a sprite, and takes its content size from it.
    Node* text = block(30, 10);
    int presses = 0;
    auto* link = MenuItemLabel::create(text, [&](Ref*) { ++presses; });
    EXPECT_EQ(link->getContentSize(), Size(30, 10));
    scene->addChild(Menu::create(link));
    input().touchBegan(0, {240, 160});
    EXPECT_FLOAT_EQ(link->getScale(), 1.2f);
    input().touchEnded(0, {240, 160});
    EXPECT_FLOAT_EQ(link->getScale(), 1.f);
    EXPECT_EQ(presses, 1);
}
