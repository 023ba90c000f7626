// SPDX-License-Identifier: MIT
#include "RenderFixture.h"

#include "engine/render/Label.h"

using namespace engine;

using LabelTest = RenderFixture;

// Checks how a label turns text into a size and a picture: measuring, wrapping, rasterising and
// drawing. Sizes are compared in design units and with each other, since exact glyph sizes depend
// on the font. A label without a usable font must still keep its string and survive a render.
TEST_F(LabelTest, ContentSizeGrowsWithTextAndWrapsAtAWidth) {
    Label* label = Label::createWithTTF("Load", "fonts/arial.ttf", 20);
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(label->hasFont());
    const Size shortSize = label->getContentSize();
    EXPECT_GT(shortSize.width, 20.f);
    EXPECT_GT(shortSize.height, 15.f);
    EXPECT_LT(shortSize.height, 40.f);

    label->setString("Fallen Load: 12 of the best pumpkins");
    const Size longSize = label->getContentSize();
    EXPECT_GT(longSize.width, shortSize.width * 3);
    EXPECT_FLOAT_EQ(longSize.height, shortSize.height);

    label->setWidth(100);
    const Size wrapped = label->getContentSize();
    EXPECT_FLOAT_EQ(wrapped.width, 100.f);
    // More than 2.5 line heights means that the text has wrapped onto at least three lines.
    EXPECT_GT(wrapped.height, shortSize.height * 2.5f);

    label->setDimensions(100, 200);
    EXPECT_EQ(label->getContentSize(), Size(100, 200));
}

TEST_F(LabelTest, RasterisesAtTheContentScaleButMeasuresInDesignUnits) {
    Label* small = Label::createWithTTF("Haulix", "FORTE.TTF", 24);
    // The factor changes between the two labels, so they are rasterised at different scales yet
    // must measure alike to within 2 units. The next SetUp puts it back to 1.
    Director::getInstance().setContentScaleFactor(2.f);
    Label* sharp = Label::createWithTTF("Haulix", "FORTE.TTF", 24);
    ASSERT_TRUE(small->hasFont());
    EXPECT_NEAR(sharp->getContentSize().width, small->getContentSize().width, 2.f);
    EXPECT_NEAR(sharp->getContentSize().height, small->getContentSize().height, 2.f);
}

TEST_F(LabelTest, SameTextDoesNotRasteriseAgain) {
    Label* label = Label::createWithTTF("12 m", "fonts/arial.ttf", 16);
    const int first = label->getRenderCount();
    for (int i = 0; i < 10; ++i) label->setString("12 m");
    EXPECT_EQ(label->getRenderCount(), first);
    label->setString("11 m");
    // The new text is as long as the old one, so the label has to compare the characters and not
    // just the length.
    EXPECT_EQ(label->getRenderCount(), first + 1);
}

TEST_F(LabelTest, MissingFontKeepsTheLabelWorking) {
    Label* label = Label::createWithTTF("text", "missing-font.ttf", 16);
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->hasFont());
    label->setString("other");
    EXPECT_EQ(label->getString(), "other");
    scene->addChild(label);
    render();
}

TEST_F(LabelTest, TextIsDrawnInItsColour) {
    Label* label = Label::createWithTTF("WWWW", "fonts/arial.ttf", 40);
    label->setTextColor(Color4B(255, 255, 0, 255));
    label->setPosition(240, 160);
    scene->addChild(label);
    const Frame f = render();
    int yellow = 0, other = 0;
    for (int y = 130; y < 190; ++y)
        for (int x = 150; x < 330; ++x) {
            // Smoothed edges over black give darker yellows such as 0x808000, which count as
            // neither. A pixel with blue in it, such as 0x808080, shows that the text colour was
            // not applied.
            const std::uint32_t c = f.at(x, y);
            if (c == 0xffff00)
                ++yellow;
            else if (c != 0 && (c & 0x0000ff) != 0)
                ++other;
        }
    EXPECT_GT(yellow, 100);
    EXPECT_EQ(other, 0);
}
