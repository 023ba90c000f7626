// SPDX-License-Identifier: MIT
#pragma once
// The program's application object: the engine calls it before the drawing surface exists, at
// launch, when the program goes to the background and when it comes back. run() drives the
// frame loop until the director ends.
//
// The loop runs fixed logic frames of 1/60 s. In real time it runs as many frames as the clock asks
// for, at most four per drawn frame, and never a variable step; otherwise (headless runs) it runs
// frames back to back. In a browser the same loop runs from the page's animation callback.

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace engine {

struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
    int multisamplingCount = 0;
};

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    // The one application object, or nullptr.
    static Application* getInstance();

    virtual void initGLContextAttrs() {}
    // False stops run() before the loop, which then returns 1.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    // The window lost the keyboard focus or was minimised (before the loop stops).
    virtual void applicationDidLoseFocus() {}
    // The controller that was driving went away (unplugged, out of battery).
    virtual void applicationDidLoseDrivingController() {}

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    // Returns 0 when the director ended normally.
    int run();
    // SIGHUP, SIGINT and SIGTERM end the loop cleanly from now on, also when they come before it
    // runs; run() calls it, main() as its first step.
    static void catchEndSignals();

    // Pace frames by the clock (default) or run them back to back.
    void setRealTime(bool realTime) { realTime_ = realTime; }
    // Draw every loop iteration (default) or only when asked (screenshots); headless runs skip it.
    void setRenderEveryFrame(bool render) { renderEveryFrame_ = render; }
    // Ends the loop after this many logic frames (0 = no limit).
    void setFrameLimit(std::uint64_t frames) { frameLimit_ = frames; }
    // Called after every logic frame (scripted input, end conditions).
    void setFrameCallback(std::function<void()> callback) { frameCallback_ = std::move(callback); }
    // The keys that switch between a window and full screen (F11 unless the game says otherwise).
    void setFullscreenKeys(std::vector<int> keys) { fullscreenKeys_ = std::move(keys); }
    // Called once when the loop ends, before the scenes are released (reports, last screenshot).
    void setExitCallback(std::function<void()> callback) { exitCallback_ = std::move(callback); }

    // Window, quit and input events; public for tests that feed synthetic SDL events.
    void handleEvent(const SDL_Event& event);

    // Opens the game controllers, now and as they are plugged in; run() calls it when there is a
    // window. The first one opened drives until it is unplugged.
    bool enableControllers();
    std::size_t getControllerCount() const { return controllers_.size(); }

private:
    // One pass of the loop: events, the logic frames due, the drawing. False once it should end.
    bool loopOnce();
    void endLoop();
#ifdef __EMSCRIPTEN__
    static void browserFrame(void* application);
#endif
    void enterBackground();
    void enterForeground();
    void openController(int deviceIndex);
    void closeController(int instanceId);

    bool realTime_ = true;
    bool renderEveryFrame_ = true;
    bool inBackground_ = false;
    std::uint64_t frameLimit_ = 0;
    std::function<void()> frameCallback_;
    std::function<void()> exitCallback_;
    std::vector<int> fullscreenKeys_;
    bool controllersEnabled_ = false;
    std::map<int, _SDL_GameController*> controllers_;  // by joystick instance id, oldest first
    std::uint64_t lastTicks_ = 0;
    double behind_ = 0.0;
    std::uint64_t framesRun_ = 0;
    bool limitReached_ = false;
};

}  // namespace engine
