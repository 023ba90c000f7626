// SPDX-License-Identifier: MIT
#include "support/GameFixture.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/render/Label.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuFocus.h"
#include "game/screens/GameOver.h"
#include "game/screens/Pause.h"
#include "game/level/LevelScene.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace engine;

// Opens the pause menu over a running scene in each of the ways it can be opened, then checks what
// is on the scene, whether the Director is paused and what the sounds do. SetUp starts a scene and
// puts the pause button on a bare layer. The tests then call Pause directly or send keys to the
// dispatcher, and step frames to let the menu slide in. The Director stops only when that slide
// ends, about thirty frames after opening, so a test that needs the paused state steps 31 frames
// first.
class PauseTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        startScene()->setTag(10);
        level = Layer::create();
        scene()->addChild(level);
        Pause::addPauseButton(level);
        stepFrames(1);
    }
    void TearDown() override {
        dropView();
        GameFixture::TearDown();
    }
    // Counts the menus instead of looking for one: a second menu stacked on the first would go
    // unseen by findByTag but gives 2 here.
    int menusOnScene() const { return static_cast<int>(allWithTag(scene(), Pause::kTag).size()); }
    Layer* level = nullptr;
};

TEST_F(PauseTest, ButtonSitsInTheTopRightCornerAtATenthOfTheHeight) {
    // Stops here on an empty layer, since front() on an empty list is undefined.
    ASSERT_EQ(level->getChildrenCount(), 1u);
    Node* menu = level->getChildren().front();
    EXPECT_EQ(menu->getLocalZOrder(), 1);
    EXPECT_EQ(menu->getPosition(), Vec2(480, 320));
    Node* item = menu->getChildren().front();
    // The item's box is in the menu's space, and the menu stands on the corner (480, 320). A right
    // edge at x = 0 is therefore flush with the screen's edge, and the height is 0.1 * 320 = 32.
    EXPECT_NEAR(item->getBoundingBox().size.height, 32.f, 1e-3);
    EXPECT_NEAR(item->getBoundingBox().getMaxX(), 0.f, 1e-3);
}

TEST_F(PauseTest, OpeningPausesSoundsAndThenTheDirectorHalfASecondLater) {
    const int engine = AudioEngine::play2d("truckIdle.mp3", true);
    Pause::pauseGame(nullptr);
    EXPECT_EQ(menusOnScene(), 1);
    ASSERT_NE(audio().sound(engine), nullptr);
    // The sound stops with the press itself, before any frame has run, while the Director must
    // keep going or the menu could not slide in.
    EXPECT_TRUE(audio().sound(engine)->paused);
    EXPECT_FALSE(Director::getInstance().isPaused());
    // 29 frames are 0.483 s and 31 are 0.517 s at 60 frames a second, so the half second falls
    // between the two checks without tying the test to one exact frame.
    stepFrames(29);
    EXPECT_FALSE(Director::getInstance().isPaused());
    stepFrames(2);
    EXPECT_TRUE(Director::getInstance().isPaused());
    auto* menu = static_cast<Pause*>(findByTag(scene(), Pause::kTag));
    // The resting places on the 480 x 320 design: the title at y = 224, the buttons at y = 128.
    EXPECT_EQ(menu->titleLabel->getPosition(), Vec2(240, 0.7f * 320));
    EXPECT_EQ(menu->menu->getPosition(), Vec2(240, 0.4f * 320));
    EXPECT_EQ(menu->menu->getChildrenCount(), 3u);
}

TEST_F(PauseTest, PressingWhilePausedDoesNothing) {
    Pause::pauseGame(nullptr);
    stepFrames(31);
    ASSERT_TRUE(Director::getInstance().isPaused());
    Pause::pauseGame(nullptr);
    EXPECT_EQ(menusOnScene(), 1);
}

// Ten frames in, the Director still runs, so isPaused() alone cannot turn the second press away:
// the menu already on the scene has to.
TEST_F(PauseTest, SecondPressWhileTheMenuSlidesInDoesNothing) {
    Pause::pauseGame(nullptr);
    stepFrames(10);
    ASSERT_FALSE(Director::getInstance().isPaused());
    // Once the menu has landed this key closes it; during the slide it must neither close it nor
    // add another.
    Director::getInstance().getEventDispatcher().keyDown(SDLK_p);
    Pause::pauseGame(nullptr);
    EXPECT_EQ(menusOnScene(), 1);
}

TEST_F(PauseTest, PauseKeysOpenTheMenuAndCloseItAgain) {
    auto& dispatcher = Director::getInstance().getEventDispatcher();
    for (int key : {int(SDLK_p), int(SDLK_ESCAPE), pad::Start}) {
        dispatcher.keyDown(key);
        EXPECT_EQ(menusOnScene(), 1) << key;
        stepFrames(31);
        ASSERT_TRUE(Director::getInstance().isPaused()) << key;
        // The same key now closes. The menu must be gone after one frame, or the next key in the
        // list would start with a menu already open.
        dispatcher.keyDown(key);
        stepFrames(1);
        EXPECT_EQ(menusOnScene(), 0) << key;
        EXPECT_FALSE(Director::getInstance().isPaused()) << key;
    }
}

TEST_F(PauseTest, ArrowsAndEnterWorkTheMenuFromResume) {
    auto& dispatcher = Director::getInstance().getEventDispatcher();
    dispatcher.keyDown(SDLK_ESCAPE);
    stepFrames(31);
    auto* menu = static_cast<Pause*>(findByTag(scene(), Pause::kTag));
    ASSERT_NE(menu->focus->getFocused(), nullptr);
    const auto& buttons = menu->menu->getChildren();
    // The focus starts on the last button, index 2. Left goes to 1, then 0, and stays there; two
    // presses of Right return to 2, where Enter resumes.
    EXPECT_EQ(menu->focus->getFocused(), buttons.back());
    dispatcher.keyDown(SDLK_LEFT);
    EXPECT_EQ(menu->focus->getFocused(), buttons[1]);
    dispatcher.keyDown(SDLK_LEFT);
    dispatcher.keyDown(SDLK_LEFT);  // stays on the first
    EXPECT_EQ(menu->focus->getFocused(), buttons[0]);
    dispatcher.keyDown(SDLK_RIGHT);
    dispatcher.keyDown(SDLK_RIGHT);
    dispatcher.keyDown(SDLK_RETURN);
    stepFrames(1);
    EXPECT_EQ(menusOnScene(), 0);
    EXPECT_FALSE(Director::getInstance().isPaused());
}

// Tries the button's callback, a key and pauseNow in turn; a layer tagged GameOver::kTag must hold
// off all three.
TEST_F(PauseTest, NoMenuOpensOverAResult) {
    Layer* result = Layer::create();
    result->setTag(GameOver::kTag);
    scene()->addChild(result);
    Pause::pauseGame(nullptr);
    Director::getInstance().getEventDispatcher().keyDown(SDLK_ESCAPE);
    Pause::pauseNow();
    EXPECT_EQ(menusOnScene(), 0);
    EXPECT_FALSE(Director::getInstance().isPaused());
}

TEST_F(PauseTest, PauseNowLandsTheMenuAndPausesAtOnceEvenHalfWayIn) {
    // -1 calls pauseNow with no menu open, so it has to make one itself. 12 calls it partway
    // through the slide, where it must finish the menu already there and not add a second.
    for (int slid : {-1, 12}) {
        if (slid >= 0) {
            Pause::pauseGame(nullptr);
            stepFrames(slid);
        }
        Pause::pauseNow();
        EXPECT_TRUE(Director::getInstance().isPaused()) << slid;
        ASSERT_EQ(menusOnScene(), 1) << slid;
        auto* menu = static_cast<Pause*>(findByTag(scene(), Pause::kTag));
        EXPECT_EQ(menu->menu->getPosition(), Vec2(240, 0.4f * 320)) << slid;
        EXPECT_EQ(menu->titleLabel->getPosition(), Vec2(240, 0.7f * 320)) << slid;
        // Closes the menu so that the next round starts from a running scene.
        menu->resume(nullptr);
        stepFrames(1);
    }
}

TEST_F(PauseTest, ResumeRemovesOnlyTheMenuAndLeavesPausedSoundsSilent) {
    const int engine = AudioEngine::play2d("truckIdle.mp3", true);
    Layer* other = Layer::create();
    other->setTag(2);
    scene()->addChild(other);
    Pause::pauseGame(nullptr);
    stepFrames(31);

    auto* menu = static_cast<Pause*>(findByTag(scene(), Pause::kTag));
    ASSERT_NE(menu, nullptr);
    menu->resume(nullptr);
    stepFrames(1);
    EXPECT_FALSE(Director::getInstance().isPaused());
    EXPECT_EQ(menusOnScene(), 0);
    // The other layer stays: resuming takes away the menu, not whatever else was added to the
    // scene.
    EXPECT_EQ(findByTag(scene(), 2), other);
    // Resuming the Director does not restart the sounds it finds paused, so no loop is audible
    // yet.
    EXPECT_TRUE(audio().sound(engine)->paused);
    EXPECT_TRUE(audio().audibleLoops().empty());
}

TEST_F(PauseTest, HomeResumesAndPushesTheHomeScreen) {
    Pause::pauseGame(nullptr);
    stepFrames(31);
    static_cast<Pause*>(findByTag(scene(), Pause::kTag))->goHome(nullptr);
    // The Director runs again as soon as goHome returns; the new scene is checked a frame later.
    EXPECT_FALSE(Director::getInstance().isPaused());
    stepFrames(1);
    EXPECT_NE(Director::getInstance().getRunningScene(), scene());
    EXPECT_EQ(LevelScene::fromScene(Director::getInstance().getRunningScene()), nullptr);
}

// The board behind the buttons is plain wood: nothing pale (a plate, a bar) peeks out above the
// button row, in the design's shape, the narrowest window and a wide one.
TEST_F(PauseTest, NothingPaleShowsAboveTheButtonRow) {
    struct Frame {
        int width, height;
    };
    for (const Frame frame : {Frame{480, 320}, Frame{960, 640}, Frame{1280, 720}, Frame{2520, 1080}}) {
        const std::string size = std::to_string(frame.width) + "x" + std::to_string(frame.height);
        Director& d = Director::getInstance();
        ASSERT_TRUE(d.createHeadlessView(frame.width, frame.height)) << size;
        Pause::pauseGame(nullptr);
        // More than the 31 frames the slide needs, so the board and buttons are at rest when they
        // are measured.
        stepFrames(40);
        auto* board = static_cast<Pause*>(findByTag(scene(), Pause::kTag));
        ASSERT_NE(board, nullptr) << size;
        ASSERT_NE(board->background, nullptr) << size;

        // The row's left, right and top edges, in design units.
        float left = 1e9f, right = -1e9f, top = -1e9f;
        for (Node* item : board->menu->getChildren()) {
            const Size s = item->getContentSize();
            // Goes through the world transform because the buttons' own boxes are relative to the
            // menu, while the band below is converted from design coordinates.
            const Rect box = transformRect(Rect(0, 0, s.width, s.height), item->getNodeToWorldTransform());
            left = std::min(left, box.getMinX());
            right = std::max(right, box.getMaxX());
            top = std::max(top, box.getMaxY());
        }
        // With no buttons left stays 1e9 and right -1e9, so this also catches an empty row.
        ASSERT_LT(left, right) << size;
        d.renderFrame();
        int width = 0, height = 0;
        const std::vector<std::uint8_t> rgba = d.getRenderer()->readPixels(width, height);
        ASSERT_EQ(rgba.size(), static_cast<std::size_t>(width) * height * 4) << size;

        // From just above the buttons up a thirtieth of the visible height.
        const Vec2 bandLow = d.convertDesignToFramePixel(Vec2(left, top));
        // Frame pixels count downwards, so the upper edge of the band has the smaller y and the
        // loop runs from bandHigh to bandLow. At 480 x 320 the band is 320 / 30, about ten rows.
        const Vec2 bandHigh = d.convertDesignToFramePixel(Vec2(right, top + d.getVisibleRect().size.height / 30.f));
        int pale = 0, wood = 0, seen = 0;
        for (int y = static_cast<int>(bandHigh.y); y < static_cast<int>(bandLow.y) - 1; ++y)
            for (int x = static_cast<int>(bandLow.x); x < static_cast<int>(bandHigh.x); ++x) {
                const std::uint8_t* px = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
                ++seen;
                // (230, 210, 180) counts as pale. (150, 100, 50) counts only as wood, which needs
                // red over green over blue, so greys are neither.
                pale += px[0] > 200 && px[1] > 180 && px[2] > 140;
                wood += px[0] > 60 && px[0] > px[1] && px[1] > px[2];
            }
        // An empty band would have no pale pixels either and would pass the check below for
        // nothing.
        ASSERT_GT(seen, 0) << size;
        EXPECT_GT(wood, seen / 2) << size << ": the board is not drawn there";
        EXPECT_EQ(pale, 0) << size << ": pale pixels above the buttons";

        // pauseGame does nothing while a menu is open, so the next window size needs this one
        // closed.
        Pause::closeMenu(scene());
        stepFrames(1);
    }
}
