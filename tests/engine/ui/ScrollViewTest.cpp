// SPDX-License-Identifier: MIT
#include "UiFixture.h"

#include "engine/render/SdlRenderer.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ScrollView.h"

using namespace engine;

// Drives a horizontal scroll view with simulated touches and wheel steps, and checks where its
// inner container ends up. The view fills 480 x 320 and its content is 1008 wide, so the
// container's x runs from 0 down to 480 - 1008 = -528. A menu with one button sits inside the
// container and moves with it, which lets the tests tell a tap from a drag by the press count.
// Some tests shrink the view or enlarge the container first to get other limits.
class ScrollViewTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        view = ScrollView::create();
        view->setDirection(ScrollView::Direction::HORIZONTAL);
        // Anchored at the middle of its left edge and placed at y = 160, the view covers y 0 to
        // 320 and starts at x = 0.
        view->setAnchorPoint({0, 0.5f});
        view->setPosition(0, 160);
        view->setContentSize({480, 320});
        view->setInnerContainerSize({1008, 160});
        auto* item = MenuItemSprite::create(block(40, 40), nullptr, [this](Ref*) { ++presses; });
        menu = Menu::create(item);
        menu->setPosition(60, 160);  // inside the container
        view->addChild(menu);
        scene->addChild(view);
    }
    // Sends one touch in equal moves, so the view sees a gradual drag. From 60 to 20 in 8 steps
    // gives 55, 50 and so on to 20. The last move lands on the release point.
    void drag(float fromX, float toX, int steps) {
        input().touchBegan(0, {fromX, 160});
        for (int i = 1; i <= steps; ++i) input().touchMoved(0, {fromX + (toX - fromX) * i / steps, 160});
        input().touchEnded(0, {toX, 160});
    }
    ScrollView* view = nullptr;
    Menu* menu = nullptr;
    int presses = 0;
};

TEST_F(ScrollViewTest, ContainerIsAtLeastTheViewAndStartsAtItsTop) {
    // SetUp asked for a height of 160, which is less than the view's 320, so the height is raised
    // to 320.
    EXPECT_EQ(view->getInnerContainerSize(), Size(1008, 320));
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
    EXPECT_EQ(menu->getParent(), view->getInnerContainer());
}

TEST_F(ScrollViewTest, TapReachesTheMenuAndDragScrollsWithoutPressing) {
    tap({60, 160});
    EXPECT_EQ(presses, 1);

    drag(60, 20, 8);
    EXPECT_EQ(presses, 1);  // the drag did not press
    // The content follows the finger for the full 40 units, with nothing held back for telling the
    // drag from a tap. The button is now at 60 - 40 = 20.
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, -40.f);

    // The button moved with the content: a tap at its old place misses it.
    tap({60, 160});
    EXPECT_EQ(presses, 1);
    tap({20, 160});
    EXPECT_EQ(presses, 2);
}

TEST_F(ScrollViewTest, ItemsOutsideTheViewCannotBePressed) {
    // The button spans x 130 to 170 while the view now ends at 100. The tap hits the button's box
    // but falls outside the view, so it must not count.
    view->setContentSize({100, 320});
    menu->setPosition(150, 160);  // beyond the view's right edge
    tap({150, 160});
    EXPECT_EQ(presses, 0);
    // Scrolls by -80, which brings the button from 150 to 70, inside the view.
    drag(90, 10, 8);  // bring it into view
    tap({70, 160});
    EXPECT_EQ(presses, 1);
}

TEST_F(ScrollViewTest, WithoutBounceTheContentStopsAtItsEdges) {
    drag(100, 400, 10);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, 0.f);
    // One drag of 470 is shorter than the 528 of travel, so it takes two to run into the far edge.
    drag(470, 0, 10);
    drag(470, 0, 10);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, 480.f - 1008.f);
}

TEST_F(ScrollViewTest, BounceOvershootsThenSettlesBack) {
    view->setBounceEnabled(true);
    drag(100, 300, 10);
    const float overshoot = view->getInnerContainerPosition().x;
    EXPECT_GT(overshoot, 0.f);
    // The finger moved 200 past the edge, but the content must follow by less than that.
    EXPECT_LT(overshoot, 200.f);
    for (int i = 0; i < 60; ++i) Director::getInstance().stepFrame();
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, 0.f);
}

TEST_F(ScrollViewTest, ContentIsClippedToTheView) {
    auto& d = Director::getInstance();
    ASSERT_TRUE(d.createHeadlessView(480, 320));
    view->setContentSize({200, 320});
    Sprite* wide = block(400, 20);
    // Anchored at its lower left corner, the sprite covers x 0 to 400 and y 150 to 170. The pixel
    // at x = 300 is thus inside the sprite but beyond the view's width of 200.
    wide->setAnchorPoint({0, 0});
    wide->setPosition(0, 150);
    view->addChild(wide);
    d.renderFrame();
    int w = 0, h = 0;
    const auto px = d.getRenderer()->readPixels(w, h);
    // Pixels are four bytes each, row by row, with red first. In a 480 wide image (100, 160)
    // starts at byte (160 * 480 + 100) * 4 = 307600.
    auto red = [&](int x, int y) { return px[(static_cast<std::size_t>(y) * w + x) * 4] == 255; };
    EXPECT_TRUE(red(100, 160));
    EXPECT_FALSE(red(300, 160));
    d.destroyView();
}

TEST_F(ScrollViewTest, TheWheelMovesTheContentAgainstItWithinTheEdges) {
    struct Case {
        ScrollView::Direction direction;
        float dx, dy;
        Vec2 moved;
    };
    const float s = ScrollView::WHEEL_STEP;
    // Twice the view's height, so that the content can move vertically too. The start position
    // leaves at least 160 free on every side, room for a step of up to that size without meeting
    // an edge.
    view->setInnerContainerSize({1008, 640});
    const Vec2 start(-200, -160);
    const Case cases[] = {
        {ScrollView::Direction::HORIZONTAL, 0, -1, {-s, 0}},  // rolled towards the player: on
        {ScrollView::Direction::HORIZONTAL, 0, 1, {s, 0}},
        {ScrollView::Direction::HORIZONTAL, 0.5f, 0, {-0.5f * s, 0}},  // a touchpad's sideways swipe
        {ScrollView::Direction::VERTICAL, 0, -1, {0, s}},              // further down comes into view
        {ScrollView::Direction::BOTH, 1, 1, {-s, -s}},
        {ScrollView::Direction::NONE, 1, 1, {0, 0}},
    };
    for (const Case& c : cases) {
        view->setDirection(c.direction);
        view->setInnerContainerPosition(start);
        input().scrolled(c.dx, c.dy);
        EXPECT_EQ(view->getInnerContainerPosition(), start + c.moved) << c.dx << "," << c.dy;
    }
    view->setDirection(ScrollView::Direction::HORIZONTAL);
    // Enough steps to run into the far edge, where the position must stop at exactly -528.
    for (int i = 0; i < 50; ++i) input().scrolled(0, -1);
    EXPECT_EQ(view->getInnerContainerPosition().x, 480.f - 1008.f);
    view->setVisible(false);
    // This step would move the content away from the edge, so an unchanged position shows that a
    // hidden view ignores the wheel.
    input().scrolled(0, 1);
    EXPECT_EQ(view->getInnerContainerPosition().x, 480.f - 1008.f);
}
