/*
 * Checks the pause menu on a bare scene with one layer that carries the pause button. Opening the
 * menu silences sounds at once, but the director keeps running until the menu has slid in and only
 * then pauses. The tests open it by direct call, by key or with pauseNow(), which skips the slide,
 * and close it through resume(), goHome() or a key. In between they count the menus found by tag
 * and look at the director's paused state.
 */
#include "support/GameFixture.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/render/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuFocus.h"
#include "game/level/GameOver.h"
#include "game/level/Pause.h"
#include "game/level/LevelScene.h"

#include <SDL_keycode.h>

using namespace engine;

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
    // Counts the menus instead of looking one up, so a second menu stacked on the first is
    // noticed.
    int menusOnScene() const { return static_cast<int>(allWithTag(scene(), Pause::kTag).size()); }
    Layer* level = nullptr;
};

TEST_F(PauseTest, ButtonSitsInTheTopRightCornerAtATenthOfTheHeight) {
    ASSERT_EQ(level->getChildrenCount(), 1u);
    Node* menu = level->getChildren().front();
    EXPECT_EQ(menu->getLocalZOrder(), 1);
    EXPECT_EQ(menu->getPosition(), Vec2(480, 320));
    Node* item = menu->getChildren().front();
    // A tenth of the 320 high screen.
    EXPECT_NEAR(item->getBoundingBox().size.height, 32.f, 1e-3);
    // The menu sits on the right screen edge, so a right side at 0 in its own space puts the
    // button flush with that edge.
    EXPECT_NEAR(item->getBoundingBox().getMaxX(), 0.f, 1e-3);
}

TEST_F(PauseTest, OpeningPausesSoundsAndThenTheDirectorHalfASecondLater) {
    const int engine = AudioEngine::play2d("truckIdle.mp3", true);
    Pause::pauseGame(nullptr);
    EXPECT_EQ(menusOnScene(), 1);
    ASSERT_NE(audio().sound(engine), nullptr);
    EXPECT_TRUE(audio().sound(engine)->paused);
    EXPECT_FALSE(Director::getInstance().isPaused());
    // Half a second is 30 frames. At 29 the director must still run, or the slide would stop
    // short; at 31 it must be paused.
    stepFrames(29);
    EXPECT_FALSE(Director::getInstance().isPaused());
    stepFrames(2);
    EXPECT_TRUE(Director::getInstance().isPaused());
    auto* menu = static_cast<Pause*>(findByTag(scene(), Pause::kTag));
    // On the 480 by 320 screen the title ends at (240, 224) and the buttons at (240, 128).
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

TEST_F(PauseTest, SecondPressWhileTheMenuSlidesInDoesNothing) {
    Pause::pauseGame(nullptr);
    // A third of the way in, the director isn't paused yet, so its paused state alone can't turn
    // away the second press. The menu already on the scene has to do that.
    stepFrames(10);
    ASSERT_FALSE(Director::getInstance().isPaused());
    Director::getInstance().getEventDispatcher().keyDown(SDLK_p);
    Pause::pauseGame(nullptr);
    EXPECT_EQ(menusOnScene(), 1);
}

TEST_F(PauseTest, PauseKeysOpenTheMenuAndCloseItAgain) {
    auto& dispatcher = Director::getInstance().getEventDispatcher();
    // The same key opens and closes. Each round must leave the menu closed and the director
    // running, because the next key starts from there. The gamepad button arrives through
    // keyDown() like a keyboard key.
    for (int key : {int(SDLK_p), int(SDLK_ESCAPE), pad::Start}) {
        dispatcher.keyDown(key);
        EXPECT_EQ(menusOnScene(), 1) << key;
        stepFrames(31);
        ASSERT_TRUE(Director::getInstance().isPaused()) << key;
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
    // The focus starts on the last button, which is the one that resumes.
    EXPECT_EQ(menu->focus->getFocused(), buttons.back());
    dispatcher.keyDown(SDLK_LEFT);
    EXPECT_EQ(menu->focus->getFocused(), buttons[1]);
    dispatcher.keyDown(SDLK_LEFT);
    dispatcher.keyDown(SDLK_LEFT);  // stays on the first
    EXPECT_EQ(menu->focus->getFocused(), buttons[0]);
    // Two steps right from the first of three buttons lead back to the last, so Return resumes the
    // game.
    dispatcher.keyDown(SDLK_RIGHT);
    dispatcher.keyDown(SDLK_RIGHT);
    dispatcher.keyDown(SDLK_RETURN);
    stepFrames(1);
    EXPECT_EQ(menusOnScene(), 0);
    EXPECT_FALSE(Director::getInstance().isPaused());
}

TEST_F(PauseTest, NoMenuOpensOverAResult) {
    Layer* result = Layer::create();
    // The result is recognised by its tag, so a plain layer is enough here. A call, a key and
    // pauseNow() must all be refused.
    result->setTag(GameOver::kTag);
    scene()->addChild(result);
    Pause::pauseGame(nullptr);
    Director::getInstance().getEventDispatcher().keyDown(SDLK_ESCAPE);
    Pause::pauseNow();
    EXPECT_EQ(menusOnScene(), 0);
    EXPECT_FALSE(Director::getInstance().isPaused());
}

TEST_F(PauseTest, PauseNowLandsTheMenuAndPausesAtOnceEvenHalfWayIn) {
    // -1 stands for no menu open yet, and 12 for a menu that has slid for 12 of its 30 frames. In
    // the second case pauseNow() must finish that menu and not add another.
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
        // Leaves the director running and the scene free of menus for the next round.
        menu->resume(nullptr);
        stepFrames(1);
    }
}

TEST_F(PauseTest, ResumeRemovesOnlyTheMenuAndLeavesPausedSoundsSilent) {
    const int engine = AudioEngine::play2d("truckIdle.mp3", true);
    // A neighbour of the menu on the same scene, there to show that resuming removes nothing else.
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
    EXPECT_EQ(findByTag(scene(), 2), other);
    // Resuming the game doesn't resume the loop, so the sound stays silent until something else
    // starts it.
    EXPECT_TRUE(audio().sound(engine)->paused);
    EXPECT_TRUE(audio().audibleLoops().empty());
}

TEST_F(PauseTest, HomeResumesAndPushesTheHomeScreen) {
    Pause::pauseGame(nullptr);
    stepFrames(31);
    static_cast<Pause*>(findByTag(scene(), Pause::kTag))->goHome(nullptr);
    // Checked before any frame is stepped: goHome() must lift the pause itself, and the new scene
    // takes over a frame later.
    EXPECT_FALSE(Director::getInstance().isPaused());
    stepFrames(1);
    EXPECT_NE(Director::getInstance().getRunningScene(), scene());
    EXPECT_EQ(LevelScene::fromScene(Director::getInstance().getRunningScene()), nullptr);
}
