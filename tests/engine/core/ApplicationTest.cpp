// SPDX-License-Identifier: MIT
#include "CoreFixture.h"

#include "engine/core/Application.h"
#include "engine/core/EventListener.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;

namespace {
// Takes an Application through launch, frame loop, window events and controllers with nobody at
// the keys. RecordingApp notes each hook it overrides in calls, so a test can compare which hooks
// ran and in what order, and launchOk decides whether the launch succeeds. Some tests call run()
// and let a frame limit or the director end it; others give events to handleEvent directly or
// change virtual joysticks and empty SDL's queue into the app. The director is shared by the whole
// process, so the fixture resets it before and after each test.
class RecordingApp : public Application {
public:
    std::vector<std::string> calls;
    bool launchOk = true;
    void initGLContextAttrs() override { calls.push_back("attrs"); }
    bool applicationDidFinishLaunching() override {
        calls.push_back("launch");
        if (launchOk) Director::getInstance().runWithScene(Scene::create());
        return launchOk;
    }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    void applicationDidLoseFocus() override { calls.push_back("focus lost"); }
    void applicationDidLoseDrivingController() override { calls.push_back("driving controller lost"); }
};

// Empties SDL's queue into the app. A change to a virtual joystick reaches the app only this way,
// so tests call it after each change they want noticed.
void pump(Application& app) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) app.handleEvent(e);
}

SDL_Event windowEvent(Uint8 what) {
    // Zeroed first, so the fields a test does not set have a known value.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}
}  // namespace

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { Director::getInstance().reset(); }
    void TearDown() override { Director::getInstance().reset(); }
};

TEST_F(ApplicationTest, RunsTheFourMomentsAndFixedFramesUntilTheLimit) {
    RecordingApp app;
    // Constructing an Application is enough to make it the shared instance.
    EXPECT_EQ(Application::getInstance(), &app);
    app.setRealTime(false);
    app.setRenderEveryFrame(false);
    app.setFrameLimit(90);
    int perFrame = 0;
    std::uint64_t framesAtExit = 0;
    app.setFrameCallback([&] { ++perFrame; });
    // The frame count is read inside the callback, so the check does not depend on what the
    // director keeps once run() has returned.
    app.setExitCallback([&] { framesAtExit = Director::getInstance().getTotalFrames(); });
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(perFrame, 90);
    EXPECT_EQ(framesAtExit, 90u);
    EXPECT_EQ(app.calls, (std::vector<std::string>{"attrs", "launch"}));
    // The loop released its scenes on the way out.
    EXPECT_EQ(Director::getInstance().getRunningScene(), nullptr);
}

TEST_F(ApplicationTest, FailedLaunchDoesNotLoop) {
    RecordingApp app;
    app.launchOk = false;
    int frames = 0;
    app.setFrameCallback([&] { ++frames; });
    // The exit code tells the two outcomes apart: 1 for a launch that failed, 0 for a loop that
    // ended normally.
    EXPECT_EQ(app.run(), 1);
    EXPECT_EQ(frames, 0);
}

TEST_F(ApplicationTest, MinimiseStopsTheFrameLoopAndRestoreStartsIt) {
    RecordingApp app;
    auto& d = Director::getInstance();
    app.handleEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_FALSE(d.isAnimating());
    app.handleEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    app.handleEvent(windowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_TRUE(d.isAnimating());
    // Minimising reports the lost focus first and then the background. The second minimise adds
    // only another lost focus, because the app is in the background already, and restoring gives
    // one foreground.
    EXPECT_EQ(app.calls, (std::vector<std::string>{"focus lost", "background", "focus lost", "foreground"}));
    app.calls.clear();
    app.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    // Losing focus is only reported; unlike minimising, it does not stop the frames.
    EXPECT_TRUE(d.isAnimating());
    EXPECT_EQ(app.calls, (std::vector<std::string>{"focus lost"}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    app.handleEvent(quit);
    EXPECT_TRUE(d.isEnding());
}

// Unplugging the controller that drives is told to the game (which pauses a level); another
// controller that goes away is not.
TEST_F(ApplicationTest, TheDrivingControllerGoingAwayIsTold) {
    RecordingApp app;
    ASSERT_TRUE(app.enableControllers()) << SDL_GetError();
    auto plug = [&] {
        // Six axes, fifteen buttons and no hats. The return value is a device index, negative on
        // failure, and the queue is emptied at once so that the app knows the first controller
        // before the second is attached.
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
        pump(app);
        return index;
    };
    const int first = plug();
    ASSERT_GE(first, 0) << SDL_GetError();
    const int second = plug();
    ASSERT_GE(second, 0) << SDL_GetError();
    const int driving = Director::getInstance().getEventDispatcher().getDrivingController();
    ASSERT_GE(driving, 0) << "a controller drives once one is plugged in";
    // The dispatcher keeps the instance id, which stays with a controller as long as it is
    // attached. Device indexes move down when an earlier device goes away, so the two numbers must
    // not be mixed.
    ASSERT_EQ(driving, SDL_JoystickGetDeviceInstanceID(first));

    // Detaching goes by device index. Removing the later one first leaves the index of the first
    // as it was, so it can still be used below.
    SDL_JoystickDetachVirtual(second);
    pump(app);
    // Looks only at the last entry, so other hooks may have run without failing the test.
    EXPECT_TRUE(app.calls.empty() || app.calls.back() != "driving controller lost") << "the spare one went";
    SDL_JoystickDetachVirtual(first);
    pump(app);
    ASSERT_FALSE(app.calls.empty());
    EXPECT_EQ(app.calls.back(), "driving controller lost");
}

TEST_F(ApplicationTest, EndFromAStepStopsTheLoop) {
    RecordingApp app;
    app.setRealTime(false);
    app.setRenderEveryFrame(false);
    app.setFrameCallback([] {
        // Ends the director from inside the loop. Frame 12 still counts and a 13th does not start,
        // hence 12 at exit.
        if (Director::getInstance().getTotalFrames() == 12) Director::getInstance().end();
    });
    std::uint64_t framesAtExit = 0;
    app.setExitCallback([&] { framesAtExit = Director::getInstance().getTotalFrames(); });
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(framesAtExit, 12u);
}

// Controllers made by SDL itself (virtual joysticks) stand in for real ones, through the same
// events a plugged-in pad sends.
TEST_F(ApplicationTest, TheFirstControllerDrivesAndHandsOverWhenUnplugged) {
    RecordingApp app;
    ASSERT_TRUE(app.enableControllers());
    auto& d = Director::getInstance();
    Scene* scene = Scene::create();
    d.runWithScene(scene);
    std::vector<std::string> heard;
    auto* keys = EventListenerKeyboard::create();
    // Codes are written relative to pad::kBase, which makes A 0, Start 6, the left trigger 64 and
    // the right one 65.
    keys->onKeyPressed = [&](int code, Event*) { heard.push_back("down " + std::to_string(code - pad::kBase)); };
    keys->onKeyReleased = [&](int code, Event*) { heard.push_back("up " + std::to_string(code - pad::kBase)); };
    d.getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, scene);

    const int first = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    const int second = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    ASSERT_GE(first, 0) << SDL_GetError();
    ASSERT_GE(second, 0) << SDL_GetError();
    // The test opens the joysticks itself because the calls that set buttons and axes need an open
    // handle. These handles are its own to close, apart from any the app holds.
    SDL_Joystick* one = SDL_JoystickOpen(first);
    SDL_Joystick* two = SDL_JoystickOpen(second);
    ASSERT_TRUE(one && two);
    pump(app);
    ASSERT_EQ(app.getControllerCount(), 2u);
    EXPECT_EQ(d.getEventDispatcher().getDrivingController(), SDL_JoystickInstanceID(one));

    SDL_JoystickSetVirtualButton(one, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(two, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED);  // not the driver
    pump(app);
    // The press has been pumped before this release. Set without a pump in between, the two would
    // cancel out and no event would be sent.
    SDL_JoystickSetVirtualButton(one, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
    pump(app);
    SDL_JoystickSetVirtualAxis(one, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    pump(app);
    // A trigger on a virtual joystick rests at the bottom of the axis range, -32768; 0 would leave
    // it half pulled.
    SDL_JoystickSetVirtualAxis(one, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    pump(app);
    // The second controller's B would appear as "down 1". Its absence shows that only the driving
    // controller is heard.
    EXPECT_EQ(heard, (std::vector<std::string>{"down 0", "up 0", "down 65", "up 65"}));

    // Unplugged while holding its trigger, the first lets go of it and hands the wheel to the
    // second.
    SDL_JoystickSetVirtualAxis(one, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    pump(app);
    heard.clear();
    // Read before the handle is closed, as it cannot be asked afterwards.
    const SDL_JoystickID firstId = SDL_JoystickInstanceID(one);
    SDL_JoystickClose(one);
    SDL_JoystickDetachVirtual(first);
    pump(app);
    EXPECT_EQ(app.getControllerCount(), 1u);
    EXPECT_NE(d.getEventDispatcher().getDrivingController(), firstId);
    EXPECT_EQ(d.getEventDispatcher().getDrivingController(), SDL_JoystickInstanceID(two));
    // The trigger was not let go by hand, so this release has to come from the unplugging; without
    // it the game would go on seeing a held trigger.
    EXPECT_EQ(heard, (std::vector<std::string>{"up 64"}));
    SDL_JoystickSetVirtualButton(two, SDL_CONTROLLER_BUTTON_B, SDL_RELEASED);
    SDL_JoystickSetVirtualButton(two, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
    pump(app);
    // Searched for rather than compared with the whole list, because the second controller's B was
    // held from before and its release may be heard too.
    EXPECT_NE(std::find(heard.begin(), heard.end(), "down 6"), heard.end());
    SDL_JoystickClose(two);
    SDL_JoystickDetachVirtual(0);  // the second, first in line now
    pump(app);
    EXPECT_EQ(app.getControllerCount(), 0u);
    // With nobody left to hand over to, the driving controller is -1.
    EXPECT_EQ(d.getEventDispatcher().getDrivingController(), -1);
}
