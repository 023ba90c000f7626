#include "support/GameFixture.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "game/menus/Home.h"
#include "game/menus/Start.h"
#include "game/shell/RecordingHost.h"

using namespace engine;

class StartTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Director::getInstance().runWithScene(Start::createScene());
        start = static_cast<Start*>(Director::getInstance().getRunningScene()->getChildren().front());
    }
    static bool homeIsRunning() {
        for (Node* child : Director::getInstance().getRunningScene()->getChildren())
            if (dynamic_cast<Home*>(child)) return true;
        return false;
    }
    const Vec2 playButton{240, 0.45f * 320};
    const Vec2 privacyLink{240, 0.2f * 320};
    Start* start = nullptr;
};

TEST_F(StartTest, PlayIgnoresPressesWhileTheBrandIsShown) {
    ASSERT_TRUE(start->brand->isVisible());
    EXPECT_EQ(start->brand->getLocalZOrder(), 2);
    tap(playButton);
    ASSERT_TRUE(updateUntil(200, [&] { return !start->brand->isVisible(); }));
    // The brand goes on the 120th frame, exactly 2 s after the screen was built.
    EXPECT_EQ(frame(), 120u);
    EXPECT_FALSE(homeIsRunning());
    EXPECT_TRUE(start->playMenu->isEnabled());
    tap(playButton);
    EXPECT_TRUE(homeIsRunning());
}

TEST_F(StartTest, StartStaticIsCalledOnceWhenTheBrandHides) {
    stepFrames(119);
    EXPECT_EQ(host().count("startStatic"), 0);
    stepFrames(1);
    EXPECT_EQ(host().count("startStatic"), 1);
    stepFrames(600);
    EXPECT_EQ(host().count("startStatic"), 1);
}

TEST_F(StartTest, PrivacyLinkWorksEvenUnderTheBrand) {
    tap(privacyLink);
    ASSERT_EQ(host().count("openUrl"), 1);
    EXPECT_EQ(host().calls().back().argument, Start::kPrivacyPolicyUrl);
}

TEST_F(StartTest, BrandAndBackgroundFillTheWindow) {
    const Rect box = start->brand->getBoundingBox();
    EXPECT_NEAR(box.size.width, 480, 1e-3);
    EXPECT_NEAR(box.size.height, 320, 1e-3);
    EXPECT_EQ(start->brand->getPosition(), Vec2(240, 160));
}
