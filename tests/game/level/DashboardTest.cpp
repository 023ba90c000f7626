// SPDX-License-Identifier: MIT
#include "support/GameFixture.h"

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/hud/GameProgress.h"
#include "game/hud/SwitchBoard.h"
#include <climits>
#include <cmath>

using namespace engine;

// Checks the two parts of the driving display: the board with its two needles, and the row of load
// icons that change as loads are lost. Each test builds the part it needs on a fresh layer from
// SetUp, feeds it plain numbers and reads positions, rotations and textures back from the sprites.
class DashboardTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        startScene();
        parent = Layer::create();
        scene()->addChild(parent);
    }
    Layer* parent = nullptr;
};

TEST_F(DashboardTest, BoardSitsAtTheBottomCentreWithNeedlesAtRest) {
    SwitchBoard gauge;
    gauge.addSwitchBoard(parent);
    ASSERT_NE(gauge.board, nullptr);
    EXPECT_EQ(gauge.board->getPosition(), Vec2(240, 0));
    EXPECT_FLOAT_EQ(gauge.board->getScaleX(), 0.35f * gameContentScale());
    const Rect box = gauge.board->getBoundingBox();
    // The box is measured after scaling, so the needles keep their place on the board at any
    // content scale.
    EXPECT_FLOAT_EQ(gauge.accelerationNeedle->getPositionX(), 240 - 0.22f * box.size.width);
    EXPECT_FLOAT_EQ(gauge.speedNeedle->getPositionX(), 240 + 0.22f * box.size.width);
    EXPECT_FLOAT_EQ(gauge.speedNeedle->getPositionY(), 0.5f * box.size.height);
    // These angles are the zero readings; updateSwitchBoard adds to them.
    EXPECT_EQ(gauge.accelerationNeedle->getRotation(), 180.f);
    EXPECT_EQ(gauge.speedNeedle->getRotation(), 162.f);
    EXPECT_EQ(gauge.board->getLocalZOrder(), 1);
    EXPECT_EQ(gauge.speedNeedle->getLocalZOrder(), 1);
}

TEST_F(DashboardTest, NeedlesShowMagnitudes) {
    SwitchBoard gauge;
    gauge.addSwitchBoard(parent);
    struct Case {
        int acceleration, speed;
        float left, right;
    };
    // The left needle turns 10 degrees per unit from 180 and the right one 1 degree per unit from
    // 162, both without regard to sign: -3 gives 210 and -40 gives 202. Large readings are neither
    // capped nor wrapped, so 40 gives 580.
    for (const Case c :
         {Case{-3, -40, 210, 202}, Case{0, 0, 180, 162}, Case{4, 55, 220, 217}, Case{40, 400, 580, 562}}) {
        gauge.updateSwitchBoard(c.acceleration, c.speed);
        EXPECT_EQ(gauge.accelerationNeedle->getRotation(), c.left) << c.acceleration;
        EXPECT_EQ(gauge.speedNeedle->getRotation(), c.right) << c.speed;
    }
    // The extremes a broken truck reads: no overflow on the way (the sanitizer build checks), and
    // needles still point somewhere.
    for (const int reading : {INT_MIN, INT_MAX}) {
        // INT_MIN has no positive counterpart in int, so its magnitude cannot be taken in that
        // type.
        gauge.updateSwitchBoard(reading, reading);
        EXPECT_TRUE(std::isfinite(gauge.accelerationNeedle->getRotation())) << reading;
        EXPECT_GT(gauge.speedNeedle->getRotation(), 162.f) << reading;
    }
}

TEST_F(DashboardTest, CounterSpansFortyPercentOfTheWidth) {
    GameProgress counter;
    counter.creatProgress("stoneLoad.png", parent, 3);
    ASSERT_NE(counter.iconRow, nullptr);
    EXPECT_EQ(counter.iconRow->getPosition(), Vec2(0.3f * 480, 0.95f * 320));
    EXPECT_EQ(counter.iconRow->getLocalZOrder(), 2);
    const auto& icons = counter.iconRow->getChildren();
    ASSERT_EQ(icons.size(), 3u);
    // The row is 0.4 * 480 = 192 wide, and three icons leave two gaps of 96.
    EXPECT_FLOAT_EQ(icons[1]->getPositionX(), 96.f);
    EXPECT_FLOAT_EQ(icons[2]->getPositionX(), 192.f);
    EXPECT_EQ(counter.lastIcon, icons[2]);
}

TEST_F(DashboardTest, LostLoadsTurnIconsFromTheLeft) {
    GameProgress counter;
    counter.creatProgress("stoneLoad.png", parent, 3);
    Texture* load = TextureCache::getInstance().addImage("stoneLoad.png");
    Texture* lost = TextureCache::getInstance().addImage("stoneDestroyed.png");
    ASSERT_NE(lost, nullptr);
    // Textures are compared by pointer, which works because the cache returns the same object for
    // the same file name.
    auto textureOf = [&](int i) { return static_cast<Sprite*>(counter.iconRow->getChildren()[i])->getTexture(); };

    counter.updateProgress("stoneDestroyed.png", 0);
    EXPECT_EQ(textureOf(0), load);
    // The number is the total lost so far, not an addition, so 2 turns the first two icons.
    counter.updateProgress("stoneDestroyed.png", 2);
    EXPECT_EQ(textureOf(0), lost);
    EXPECT_EQ(textureOf(1), lost);
    EXPECT_EQ(textureOf(2), load);
    // Above the icon count nothing changes.
    counter.updateProgress("stoneDestroyed.png", 4);
    EXPECT_EQ(textureOf(2), load);
}
