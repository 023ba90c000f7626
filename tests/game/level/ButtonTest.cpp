// SPDX-License-Identifier: MIT
#include "support/GameFixture.h"

#include "engine/core/Director.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "game/screens/Button.h"

using namespace engine;

// Checks that createButton adds to the menu an item whose two images each carry a caption
// stretched to 80 percent of the image, and that pressing it runs the callback. The suite runs
// once per content scale, which the test sets on the Director before it builds any button, because
// the item's scale depends on it.
class ButtonTest : public GameFixture, public ::testing::WithParamInterface<float> {};

TEST_P(ButtonTest, CaptionsFillEightyPercentWhateverTheirLength) {
    Director::getInstance().setContentScaleFactor(GetParam());
    Menu* menu = Menu::create();
    int pressed = 0;
    Button::createButton("Home", 0.7f, menu, [&](Ref*) { ++pressed; });
    Button::createButton("Resume", 0.7f, menu, nullptr);
    ASSERT_EQ(menu->getChildrenCount(), 2u);

    for (Node* node : menu->getChildren()) {
        auto* item = static_cast<MenuItemSprite*>(node);
        // At a content scale of 32/15 this is 0.7 * 2.133, about 1.493.
        EXPECT_FLOAT_EQ(item->getScaleX(), 0.7f * GetParam());
        for (Node* image : {item->getNormalImage(), item->getSelectedImage()}) {
            ASSERT_EQ(image->getChildrenCount(), 1u);
            auto* caption = static_cast<Label*>(image->getChildren().front());
            // The bounding box includes the label's own scale. Width and height are fitted
            // separately, so "Home" and "Resume" end up the same size.
            const Rect box = caption->getBoundingBox();
            EXPECT_NEAR(box.size.width, 0.8f * image->getContentSize().width, 1e-3);
            EXPECT_NEAR(box.size.height, 0.8f * image->getContentSize().height, 1e-3);
            EXPECT_NEAR(box.getMidX(), 0.5f * image->getContentSize().width, 1e-3);
        }
        EXPECT_EQ(static_cast<Label*>(item->getNormalImage()->getChildren().front())->getColor(), Color3B::YELLOW);
        EXPECT_EQ(static_cast<Label*>(item->getSelectedImage()->getChildren().front())->getColor(), Color3B::GRAY);
    }
    auto* home = static_cast<MenuItemSprite*>(menu->getChildren()[0]);
    EXPECT_EQ(static_cast<Label*>(home->getNormalImage()->getChildren().front())->getString(), "Home");
    home->activate();
    EXPECT_EQ(pressed, 1);
}

INSTANTIATE_TEST_SUITE_P(ContentScale, ButtonTest, ::testing::Values(1.f, 32.f / 15.f));
