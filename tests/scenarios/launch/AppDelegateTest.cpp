// SPDX-License-Identifier: MIT
// The application object's launch steps on headless views of different heights.
#include "support/GameFixture.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "game/level/LevelScene.h"
#include "game/level/Levels.h"
#include "game/menus/Start.h"
#include "game/shell/AppDelegate.h"
#include "game/shell/Layout.h"

using namespace engine;

// Launches the application object on a headless view the test opens first, then reads the outcome
// back from the shared director: scales, window size, frame interval, running scene and whether
// frames advance. A second launch within one test follows a director reset.
class AppDelegateTest : public GameFixture {
protected:
    void TearDown() override {
        // The director outlives the test, so the view is dropped here, before the base fixture's
        // own teardown.
        Director::getInstance().destroyView();
        GameFixture::TearDown();
    }
};

TEST_F(AppDelegateTest, SizesUseOneScaleInEveryWindowAndTextFollowsTheFrameHeight) {
    struct Case {
        int width, height;
        float factor;
    };
    // The heights sit on both sides of each step: 320 gives 1, 321 and 768 give 32/15, 769 gives
    // 64/15. Width 1024 appears with two factors, so height decides there.
    for (const Case c : {Case{480, 320, 1.f}, Case{640, 321, 32.f / 15.f}, Case{1024, 768, 32.f / 15.f},
                         Case{1024, 769, 64.f / 15.f}, Case{2048, 1536, 64.f / 15.f}}) {
        Director& director = Director::getInstance();
        director.reset();
        ASSERT_TRUE(director.createHeadlessView(c.width, c.height));
        AppDelegate app;
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        EXPECT_EQ(director.getContentScaleFactor(), kLayoutContentScale) << c.height;
        EXPECT_FLOAT_EQ(director.getTextScaleFactor(), c.factor) << c.height;
        // Layout units stay 480 by 320 even for the 4:3 frames.
        EXPECT_EQ(director.getWinSize().width, 480.f);
        EXPECT_EQ(director.getWinSize().height, 320.f);
        EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60.0);
    }
}

TEST_F(AppDelegateTest, StartScreenComesFirstUnlessALevelIsChosen) {
    Director& director = Director::getInstance();
    ASSERT_TRUE(director.createHeadlessView(960, 640));
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    ASSERT_NE(director.getRunningScene(), nullptr);
    EXPECT_NE(dynamic_cast<Start*>(director.getRunningScene()->getChildren().front()), nullptr);

    director.reset();
    AppDelegate straightToLevel;
    // Set before the launch, since the launch is what runs the first scene.
    straightToLevel.setFirstScene([] { return createLevelScene(6); });
    ASSERT_TRUE(straightToLevel.applicationDidFinishLaunching());
    EXPECT_EQ(director.getRunningScene()->getTag(), 13);
    EXPECT_NE(LevelScene::fromScene(director.getRunningScene()), nullptr);
}

TEST_F(AppDelegateTest, BackgroundStopsTheFrameLoopAndForegroundRestartsIt) {
    Director& director = Director::getInstance();
    ASSERT_TRUE(director.createHeadlessView(480, 320));
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    stepFrames(10);
    app.applicationDidEnterBackground();
    EXPECT_FALSE(director.isAnimating());
    const auto frames = frame();
    stepFrames(10);
    EXPECT_EQ(frame(), frames);
    app.applicationWillEnterForeground();
    stepFrames(10);
    // Exactly ten more, not twenty: the steps asked for in the background are not made up later.
    EXPECT_EQ(frame(), frames + 10);
}
