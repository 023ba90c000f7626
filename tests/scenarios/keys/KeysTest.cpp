// SPDX-License-Identifier: MIT
// The game played from a keyboard alone: every screen, the pause menu around a result, the
// window losing its focus, and the pedals once a run is decided.
#include "support/GameFixture.h"

#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/Scene.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuFocus.h"
#include "game/input/Controls.h"
#include "game/screens/GameOver.h"
#include "game/records/InputScript.h"
#include "game/level/LevelScene.h"
#include "game/level/Levels.h"
#include "game/screens/Pause.h"
#include "game/menus/Help.h"
#include "game/menus/Home.h"
#include "game/menus/KeysScreen.h"
#include "game/menus/Start.h"
#include "game/shell/AppDelegate.h"

#include <SDL.h>

#include <optional>
#include <string>

using namespace engine;

namespace {

Scene* running() { return Director::getInstance().getRunningScene(); }
LevelScene* level() { return LevelScene::fromScene(running()); }
EventDispatcher& keys() { return Director::getInstance().getEventDispatcher(); }
// Down and up arrive with no frame between them, so whatever the key does must happen on the event
// itself. A change of scene shows only after a frame, which is why callers step once before
// looking for the new screen.
void press(int key) {
    keys().keyDown(key);
    keys().keyUp(key);
}

// Looks through the direct children of the running scene and gives the first of the wanted type,
// or null. Callers use that null to tell that another screen is showing.
template <class Screen>
Screen* screen() {
    for (Node* child : running()->getChildren())
        if (auto* s = dynamic_cast<Screen*>(child)) return s;
    return nullptr;
}

// A recorded winning script played on the arrow keys (or others), counted in frames the level
// itself ran.
class KeyDriver {
public:
    // The keys can be chosen so that the same recorded drive can be played on rebound ones. A
    // script that fails to load marks the test as failed but does not stop it; step then does
    // nothing, and driveToResult ends with 0.
    explicit KeyDriver(int levelNumber, int accelerateKey = SDLK_RIGHT, int brakeKey = SDLK_LEFT)
        : accelerateKey(accelerateKey), brakeKey(brakeKey) {
        std::string error;
        script =
            InputScript::load(std::string(HAULIX_REPLAY_DIR) + "/level" + std::to_string(levelNumber) + ".txt", error);
        EXPECT_TRUE(script) << error;
    }
    // One frame, with the keys the script holds at this level frame.
    void step() {
        if (!script) return;
        // The script is looked up by frames the level has run, not by calls to step. Steps made
        // during a pause ask for the same frame again, so the recording carries on where it
        // stopped.
        const Pedals want = script->pedalsAt(levelFrames);
        hold(accelerateKey, want.accelerate, held.accelerate);
        hold(brakeKey, want.reverse, held.reverse);
        // The pause state is read before the frame, since the frame itself may pause the director.
        // Such a frame began unpaused and is counted; the ones after it are not.
        const bool runs = !Director::getInstance().isPaused();
        Director::getInstance().stepFrame();
        if (runs) ++levelFrames;
    }
    std::uint64_t levelFrames = 0;

private:
    // Sends an event only when the wanted state differs from the last one sent, so a pedal held
    // for 50 frames is one key down and, later, one key up.
    static void hold(int key, bool want, bool& state) {
        if (want == state) return;
        state = want;
        if (want)
            keys().keyDown(key);
        else
            keys().keyUp(key);
    }
    int accelerateKey;
    int brakeKey;
    std::optional<InputScript> script;
    Pedals held;
};

}  // namespace

class KeysTest : public GameFixture {
protected:
    // Drives the level on keys until its result; the frame the result arrived, or 0.
    static std::uint64_t driveToResult(KeyDriver& driver, int maxFrames = 60 * 60 * 5) {
        // The limit of 60 * 60 * 5 is 18,000 frames, five minutes at 60 frames a second. The
        // result is looked at after a step, so the frame returned is already counted and 0 is left
        // free to mean that no result came.
        for (int i = 0; i < maxFrames; ++i) {
            driver.step();
            if (level() && level()->result() != LevelScene::Result::None) return driver.levelFrames;
        }
        return 0;
    }
    // The result board has slid in whole: title and buttons where they stop, nothing over it.
    static void expectResultInPlace(const char* context) {
        // A missing board gives null, which the cast keeps and the check below catches. A failed
        // ASSERT leaves this helper only, and the calling test goes on.
        auto* result = static_cast<GameOver*>(running()->getChildByTag(GameOver::kTag));
        ASSERT_NE(result, nullptr) << context;
        EXPECT_EQ(running()->getChildByTag(Pause::kTag), nullptr) << context;
        EXPECT_FALSE(Director::getInstance().isPaused()) << context;
        // The positions are compared exactly, at heights 240 and 96, so a board still sliding
        // fails. Callers therefore step 40 frames or more after the result before they call this.
        EXPECT_EQ(result->titleLabel->getPosition(), Vec2(240, 0.75f * 320)) << context;
        EXPECT_EQ(result->menu->getPosition(), Vec2(240, 0.3f * 320)) << context;
        ASSERT_NE(result->focus->getFocused(), nullptr) << context;
    }
};

TEST_F(KeysTest, StartHomeHelpLevelPauseResumeResultAndNextByKeysAlone) {
    Director::getInstance().runWithScene(Start::createScene());
    press(SDLK_RETURN);  // under the brand: nothing yet
    stepFrames(121);
    ASSERT_NE(screen<Start>(), nullptr);
    press(SDLK_RETURN);
    stepFrames(1);
    ASSERT_NE(screen<Home>(), nullptr);

    // A first visit opens the instructions by themselves; Esc comes back.
    stepFrames(121);
    ASSERT_EQ(running()->getTag(), Help::kSceneTag);
    press(SDLK_ESCAPE);
    stepFrames(1);
    // Looked up again after the return from the instructions, so the focus and items checked below
    // belong to the home screen that is running now.
    Home* home = screen<Home>();
    ASSERT_NE(home, nullptr);
    // Esc on the home screen only points at the quit button.
    press(SDLK_ESCAPE);
    EXPECT_FALSE(Director::getInstance().isEnding());
    EXPECT_EQ(home->focus->getFocused(), home->quitItem);
    press(SDLK_UP);
    EXPECT_EQ(home->focus->getFocused(), home->levelMenu->getChildren().front());
    press(SDLK_SPACE);
    stepFrames(1);
    ASSERT_NE(level(), nullptr);
    EXPECT_EQ(running()->getTag(), 1 + 7);

    KeyDriver driver(1);
    for (int i = 0; i < 20; ++i) driver.step();
    press(SDLK_ESCAPE);
    // The menu needs about half a second to come in before the director pauses. The driver keeps
    // playing the script meanwhile, as the level still runs during those frames.
    for (int i = 0; i < 31; ++i) driver.step();
    ASSERT_TRUE(Director::getInstance().isPaused());
    // The director is paused, so these 100 steps leave levelFrames alone. If they counted, the
    // script would be 100 frames ahead of the truck after the resume and the win would be lost.
    for (int i = 0; i < 100; ++i) driver.step();
    press(SDLK_p);
    EXPECT_FALSE(Director::getInstance().isPaused());
    EXPECT_EQ(running()->getChildByTag(Pause::kTag), nullptr);

    ASSERT_GT(driveToResult(driver), 0u);
    ASSERT_EQ(level()->result(), LevelScene::Result::Won);
    stepFrames(40);
    expectResultInPlace("won");
    press(SDLK_RETURN);
    stepFrames(1);
    ASSERT_NE(level(), nullptr);
    EXPECT_EQ(running()->getTag(), 2 + 7);
}

TEST_F(KeysTest, PausePressedJustBeforeAResultLeavesTheResultWholeAndItsButtonsWorking) {
    // Where the result arrives with nobody pausing.
    Director::getInstance().runWithScene(createLevelScene(1));
    // This undisturbed run gives the frame that the paused runs below are measured against. The
    // check that it is above 100 leaves room to stop 25 frames earlier.
    KeyDriver plain(1);
    const std::uint64_t resultFrame = driveToResult(plain);
    ASSERT_GT(resultFrame, 100u);

    // All three are shorter than the menu's way in, so the result arrives while the pause is still
    // on its way and has not yet stopped the director.
    for (const int before : {5, 15, 25}) {
        const std::string context = std::to_string(before) + " frames before";
        Director::getInstance().reset();
        Director::getInstance().runWithScene(createLevelScene(1));
        // The loop below ends with levelFrames at resultFrame minus before: for a result at frame
        // 1000 and 15 before, Esc is pressed at 985.
        KeyDriver driver(1);
        while (driver.levelFrames + before < resultFrame) driver.step();
        press(SDLK_ESCAPE);
        ASSERT_NE(running()->getChildByTag(Pause::kTag), nullptr) << context;
        // The result must come on the very same frame, so the pause press has not disturbed the
        // run. Had the director paused, levelFrames would stand still and this would give 0 after
        // 60 steps.
        ASSERT_EQ(driveToResult(driver, 60), resultFrame) << context;
        // Long past the moment the pause menu would have paused the director.
        stepFrames(60);
        expectResultInPlace(context.c_str());
        // The pause keys cannot lay a menu over it either.
        press(SDLK_ESCAPE);
        press(SDLK_p);
        EXPECT_EQ(running()->getChildByTag(Pause::kTag), nullptr) << context;
        if (before == 15) {
            // The pointer works the board as well as the keys do.
            auto* result = static_cast<GameOver*>(running()->getChildByTag(GameOver::kTag));
            // The tap goes to the middle of the button's box in world coordinates, as the item's
            // own position is relative to its menu.
            const Rect homeButton = MenuFocus::worldBox(result->menu->getChildren().front());
            tap(Vec2(homeButton.getMidX(), homeButton.getMidY()));
            stepFrames(1);
            EXPECT_NE(screen<Home>(), nullptr) << context;
        } else {
            press(SDLK_RETURN);
            stepFrames(1);
            ASSERT_NE(level(), nullptr) << context;
            EXPECT_EQ(running()->getTag(), 2 + 7) << context;
        }
    }
}

TEST_F(KeysTest, NoEngineSoundStartsAfterAResult) {
    setSoundEnabled(true);
    Director::getInstance().runWithScene(createLevelScene(1));
    KeyDriver driver(1);
    ASSERT_GT(driveToResult(driver), 0u);
    // The driver lets go at the finish, then presses again on every pedal source.
    keys().keyUp(SDLK_RIGHT);
    keys().keyUp(SDLK_LEFT);
    stepFrames(10);
    // Sounds already started stay in the list, so its length now marks where the later ones begin.
    // The loop at the end looks only at those.
    const std::size_t soundsAtResult = audio().sounds().size();
    const Vec2 accelerator = level()->getControls()->getAcceleratorPedal()->getBoundingBox().origin + Vec2(20, 40);
    keys().keyDown(SDLK_RIGHT);
    keys().keyDown(SDLK_d);
    keys().keyDown(pad::RightTrigger);
    touchBegan(accelerator);
    stepFrames(30);
    // The brake is pressed while the arrow, D, the trigger and the touch are all still held, so
    // both pedals are asked for at once.
    keys().keyDown(SDLK_LEFT);
    stepFrames(30);
    EXPECT_FALSE(level()->getControls()->isAccelerating());
    EXPECT_FALSE(level()->getControls()->isReversing());
    for (std::size_t i = soundsAtResult; i < audio().sounds().size(); ++i)
        EXPECT_FALSE(audio().sounds()[i].loop) << "a loop started after the result: " << audio().sounds()[i].file;
    // The loop above covers sounds started after the result. This covers an engine loop that began
    // before it and was never stopped.
    EXPECT_TRUE(audio().audibleLoops().empty());
    touchEnded(accelerator);
}

// A controller made by SDL (a virtual joystick) drives through the same events a real one sends.
TEST_F(KeysTest, ASimulatedControllerDrivesALevelAndWorksItsMenus) {
    AppDelegate app;
    ASSERT_TRUE(app.enableControllers());
    // Six axes and fifteen buttons match SDL's standard controller layout, which the trigger, B,
    // Start and d-pad used below need. The last argument asks for no hats.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr);
    // Setting a virtual button or axis only changes the device's state. Polling turns it into
    // events, and this hands them to the app until the queue is empty.
    const auto pump = [&] {
        SDL_Event e;
        while (SDL_PollEvent(&e)) app.handleEvent(e);
    };
    const auto button = [&](SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick, b, down ? SDL_PRESSED : SDL_RELEASED);
        pump();
    };
    // Delivers the event for the newly attached device; until the app has handled it, the
    // controller is not counted.
    pump();
    ASSERT_EQ(app.getControllerCount(), 1u);

    Director::getInstance().runWithScene(createLevelScene(1));
    std::string error;
    const auto script = InputScript::load(std::string(HAULIX_REPLAY_DIR) + "/level1.txt", error);
    ASSERT_TRUE(script) << error;
    std::uint64_t levelFrames = 0;
    Pedals held;
    // Does for the controller what KeyDriver::step does for keys: send changes only, run one
    // frame, and count it if the director was not paused beforehand.
    const auto drive = [&] {
        // The right trigger accelerates, B brakes.
        const Pedals want = script->pedalsAt(levelFrames);
        // The raw axis runs from -32768 to 32767, so a released trigger is the lowest value and
        // not 0, which lies in the middle.
        if (want.accelerate != held.accelerate)
            SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, want.accelerate ? 32767 : -32768);
        if (want.reverse != held.reverse)
            SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, want.reverse ? SDL_PRESSED : SDL_RELEASED);
        held = want;
        pump();
        const bool runs = !Director::getInstance().isPaused();
        Director::getInstance().stepFrame();
        if (runs) ++levelFrames;
    };

    // Start pauses; the d-pad and A work the menu: left to Replay, right back to Resume, A.
    for (int i = 0; i < 20; ++i) drive();
    button(SDL_CONTROLLER_BUTTON_START, true);
    button(SDL_CONTROLLER_BUTTON_START, false);
    for (int i = 0; i < 31; ++i) drive();
    auto* pause = static_cast<Pause*>(running()->getChildByTag(Pause::kTag));
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(Director::getInstance().isPaused());
    button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    EXPECT_EQ(pause->focus->getFocused(), pause->menu->getChildren()[1]);
    button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    button(SDL_CONTROLLER_BUTTON_A, true);
    button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_FALSE(Director::getInstance().isPaused());

    bool decided = false;
    for (int i = 0; i < 60 * 60 * 5 && !decided; ++i) {
        drive();
        decided = level()->result() != LevelScene::Result::None;
    }
    ASSERT_TRUE(decided);
    EXPECT_EQ(level()->result(), LevelScene::Result::Won);
    stepFrames(40);
    expectResultInPlace("won with a controller");
    button(SDL_CONTROLLER_BUTTON_A, true);
    button(SDL_CONTROLLER_BUTTON_A, false);
    stepFrames(1);
    ASSERT_NE(level(), nullptr);
    EXPECT_EQ(running()->getTag(), 2 + 7);

    // Closed before it is detached, and pumped once more so that the app receives the removal and
    // its count drops back to 0.
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(index);
    pump();
    EXPECT_EQ(app.getControllerCount(), 0u);
}

class FocusLossTest : public KeysTest {
protected:
    // Hands the event straight to the app without SDL's queue, so its effect can be checked on the
    // next line with no frame in between. The zeroed event leaves the other fields at 0.
    static void windowEvent(AppDelegate& app, SDL_WindowEventID what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(what);
        app.handleEvent(e);
    }
};

TEST_F(FocusLossTest, LosingTheFocusOrMinimisingPausesALevelAtOnce) {
    for (const SDL_WindowEventID what : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
        Director::getInstance().reset();
        AppDelegate app;
        Director::getInstance().runWithScene(createLevelScene(2));
        stepFrames(200);
        // The accelerator is held when the window event comes, so the level is interrupted in the
        // middle of a drive.
        keys().keyDown(SDLK_RIGHT);
        stepFrames(5);
        windowEvent(app, what);
        // Paused now, not half a second on: the truck must not roll on while nobody watches.
        EXPECT_TRUE(Director::getInstance().isPaused()) << what;
        auto* menu = static_cast<Pause*>(running()->getChildByTag(Pause::kTag));
        ASSERT_NE(menu, nullptr) << what;
        // The menu is at its final height of 128 with no frame stepped since the event: it is put
        // in place at once and does not slide in as it does for Esc.
        EXPECT_EQ(menu->menu->getPosition(), Vec2(240, 0.4f * 320)) << what;
        const int seconds = level()->elapsedSeconds;
        if (what == SDL_WINDOWEVENT_MINIMIZED) {
            EXPECT_FALSE(Director::getInstance().isAnimating());
            // Restoring the window starts the animation again but does not lift the pause; the
            // menu is still there 120 frames later and the clock has not moved.
            windowEvent(app, SDL_WINDOWEVENT_RESTORED);
            EXPECT_TRUE(Director::getInstance().isAnimating());
        }
        stepFrames(120);
        EXPECT_EQ(level()->elapsedSeconds, seconds) << what;
        EXPECT_NE(running()->getChildByTag(Pause::kTag), nullptr) << what;
        // Released before the next pass, which sets up its own level and presses the key afresh.
        keys().keyUp(SDLK_RIGHT);
    }
}

TEST_F(FocusLossTest, OtherScreensAndADecidedLevelAreLeftAlone) {
    AppDelegate app;
    Director::getInstance().runWithScene(Home::createScene());
    stepFrames(1);
    windowEvent(app, SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_FALSE(Director::getInstance().isPaused());

    Director::getInstance().reset();
    Director::getInstance().runWithScene(createLevelScene(1));
    KeyDriver driver(1);
    ASSERT_GT(driveToResult(driver), 0u);
    windowEvent(app, SDL_WINDOWEVENT_FOCUS_LOST);
    // Forty frames are more than a pause menu needs to come in and stop the director, so a pause
    // that was merely late would be caught too.
    stepFrames(40);
    expectResultInPlace("focus lost on the result");
}

// Rebound on the controls screen, reached from the home screen by keys alone: the recorded win
// played on the new keys wins, and on the old ones the truck is never driven.
TEST_F(KeysTest, AWinPlayedOnReboundKeysWinsAndTheOldKeysNoLongerDrive) {
    Director::getInstance().runWithScene(Home::createScene());
    stepFrames(1);
    Home* home = screen<Home>();
    ASSERT_NE(home, nullptr);
    home->focus->focus(home->controlsItem);
    press(SDLK_RETURN);
    // No frame is stepped after Return: the controls screen is a child of the scene already
    // running, found by its tag, and closing it leaves the home screen beneath.
    auto* controls = dynamic_cast<KeysScreen*>(running()->getChildByTag(KeysScreen::kTag));
    ASSERT_NE(controls, nullptr);
    // Return on a row makes it wait for a key, and the next key pressed becomes the binding. Down
    // then moves from the accelerator's row to the brake's.
    press(SDLK_RETURN);  // the accelerator's first key
    press(SDLK_u);
    press(SDLK_DOWN);
    press(SDLK_RETURN);  // the brake's
    press(SDLK_h);
    press(SDLK_ESCAPE);
    ASSERT_EQ(running()->getChildByTag(KeysScreen::kTag), nullptr);

    Director::getInstance().reset();
    Director::getInstance().runWithScene(createLevelScene(1));
    // The reset cleared the scene but not the bindings, so the new level already listens to U and
    // H. The same script must win on them.
    KeyDriver rebound(1, SDLK_u, SDLK_h);
    ASSERT_GT(driveToResult(rebound), 0u);
    EXPECT_EQ(level()->result(), LevelScene::Result::Won);

    Director::getInstance().reset();
    Director::getInstance().runWithScene(createLevelScene(1));
    KeyDriver old(1);
    // 1,200 frames are twenty seconds of the winning script sent on the arrow keys. The pedals are
    // checked after each frame, so even a brief response to an old key fails with its frame
    // number.
    for (int i = 0; i < 60 * 20; ++i) {
        old.step();
        ASSERT_FALSE(level()->getControls()->isAccelerating() || level()->getControls()->isReversing()) << i;
    }
    EXPECT_EQ(level()->result(), LevelScene::Result::None);
}
