// SPDX-License-Identifier: MIT
#include "support/GameFixture.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuFocus.h"
#include "game/menus/Home.h"
#include "game/menus/Start.h"
#include "game/shell/RecordingHost.h"

#include <SDL_keycode.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace engine;

// Runs the start screen as the live scene and follows it from the brand cover to the handover to
// Home. Setup keeps a pointer to the screen, and the tests then tap fixed points or send keys
// while counting frames. Timing is the shared thread: the brand hides on frame 120, and only from
// then on does play respond, while the privacy link works from the beginning.
class StartTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Director::getInstance().runWithScene(Start::createScene());
        // The screen is taken as the scene's first child, and the scene owns it. The pointer
        // should not be used once Home has replaced that scene.
        start = static_cast<Start*>(Director::getInstance().getRunningScene()->getChildren().front());
    }
    static bool homeIsRunning() {
        for (Node* child : Director::getInstance().getRunningScene()->getChildren())
            if (dynamic_cast<Home*>(child)) return true;
        return false;
    }
    // Points in the 480 by 320 window: play is at (240, 144) and the privacy link at (240, 64).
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
    // Checked after the brand has gone, so an early press that was merely held back would fail
    // here too.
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
    // Ten more seconds, to catch a call that repeats.
    stepFrames(600);
    EXPECT_EQ(host().count("startStatic"), 1);
}

TEST_F(StartTest, PrivacyLinkOpensTheShippedPageEvenUnderTheBrand) {
    if (Start::kPrivacyPolicyUrl[0] != '\0') GTEST_SKIP() << "built with a web address";
    tap(privacyLink);
    // Has to stop the test on failure, because back() on an empty call list is undefined.
    ASSERT_EQ(host().count("openUrl"), 1);
    const std::string url = host().calls().back().argument;
    EXPECT_EQ(url, Start::privacyPolicyAddress());
    // The build gives no web address, so the link must open the page beside the assets.
    ASSERT_EQ(url.rfind("file:///", 0), 0u) << url;
    const std::filesystem::path page = url.substr(std::string("file://").size());
    EXPECT_EQ(page.filename(), Start::kPrivacyPolicyPage);
    std::ifstream in(page);
    // An unreadable page gives an empty string, so the title search below fails and prints the
    // path.
    const std::string html((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(html.find("<title>Haulix: privacy policy</title>"), std::string::npos) << page;
}

TEST_F(StartTest, BrandAndBackgroundFillTheWindow) {
    const Rect box = start->brand->getBoundingBox();
    EXPECT_NEAR(box.size.width, 480, 1e-3);
    EXPECT_NEAR(box.size.height, 320, 1e-3);
    EXPECT_EQ(start->brand->getPosition(), Vec2(240, 160));
}

TEST_F(StartTest, EnterPlaysOnlyOnceTheButtonIsEnabledAndDownReachesThePrivacyLink) {
    auto& dispatcher = Director::getInstance().getEventDispatcher();
    EXPECT_EQ(start->focus->getFocused(), nullptr);
    dispatcher.keyDown(SDLK_RETURN);
    stepFrames(1);
    EXPECT_FALSE(homeIsRunning());
    // With the frame above this makes 121, one past the frame on which play is enabled and can
    // take the focus.
    stepFrames(120);
    ASSERT_NE(start->focus->getFocused(), nullptr);
    dispatcher.keyDown(SDLK_DOWN);
    dispatcher.keyDown(SDLK_SPACE);
    EXPECT_EQ(host().count("openUrl"), 1);
    dispatcher.keyDown(SDLK_UP);
    dispatcher.keyDown(SDLK_RETURN);
    stepFrames(1);
    EXPECT_TRUE(homeIsRunning());
}
