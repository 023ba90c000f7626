#include "CoreFixture.h"

#include "engine/core/Application.h"

#include <SDL.h>

#include <string>
#include <vector>

using namespace engine;

namespace {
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
};

SDL_Event windowEvent(Uint8 what) {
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
    EXPECT_EQ(Application::getInstance(), &app);
    app.setRealTime(false);
    app.setRenderEveryFrame(false);
    app.setFrameLimit(90);
    int perFrame = 0;
    std::uint64_t framesAtExit = 0;
    app.setFrameCallback([&] { ++perFrame; });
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
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground"}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    app.handleEvent(quit);
    EXPECT_TRUE(d.isEnding());
}

TEST_F(ApplicationTest, EndFromAStepStopsTheLoop) {
    RecordingApp app;
    app.setRealTime(false);
    app.setRenderEveryFrame(false);
    app.setFrameCallback([] {
        if (Director::getInstance().getTotalFrames() == 12) Director::getInstance().end();
    });
    std::uint64_t framesAtExit = 0;
    app.setExitCallback([&] { framesAtExit = Director::getInstance().getTotalFrames(); });
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(framesAtExit, 12u);
}
