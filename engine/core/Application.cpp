// SPDX-License-Identifier: MIT
#include "engine/core/Application.h"

#include "engine/core/Director.h"
#include "engine/core/KeyPosition.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <csignal>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

namespace {
Application* g_application = nullptr;
GLContextAttrs g_attrs;
constexpr int kMaxFramesPerDraw = 4;

// A closed terminal's SIGHUP, Ctrl+C's SIGINT and SIGTERM end the loop as a quit does. Caught
// by us from the start rather than by SDL from its start-up on: one that came while the game was
// still starting killed it with nothing said.
volatile std::sig_atomic_t g_endSignal = 0;
void onEndSignal(int) { g_endSignal = 1; }
}  // namespace

Application::Application() : fullscreenKeys_{SDLK_F11} { g_application = this; }

// Controllers are closed before their subsystem quits, since the handles belong to it. The global
// pointer is cleared only if it still names this object, so a later instance keeps its
// registration.
Application::~Application() {
    for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
    controllers_.clear();
    if (controllersEnabled_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (g_application == this) g_application = nullptr;
}

Application* Application::getInstance() { return g_application; }

void Application::setGLContextAttrs(const GLContextAttrs& attrs) { g_attrs = attrs; }
GLContextAttrs Application::getGLContextAttrs() { return g_attrs; }

// The flag makes repeated minimise events harmless: the hook runs once per transition, before the
// animation stops.
void Application::enterBackground() {
    if (inBackground_) return;
    inBackground_ = true;
    applicationDidEnterBackground();
    Director::getInstance().stopAnimation();
}

void Application::enterForeground() {
    // A window also reports being shown without having been minimised; the hook must not run then.
    if (!inBackground_) return;
    inBackground_ = false;
    applicationWillEnterForeground();
    Director::getInstance().startAnimation();
}

bool Application::enableControllers() {
    if (controllersEnabled_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        log::warning(std::string("No game controllers: ") + SDL_GetError());
        return false;
    }
    controllersEnabled_ = true;
    // Controllers present at launch arrive as device-added events too.
    return true;
}

void Application::openController(int deviceIndex) {
    if (!controllersEnabled_ || !SDL_IsGameController(deviceIndex)) return;
    const int id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0 || controllers_.count(id)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        log::warning(std::string("Cannot open a game controller: ") + SDL_GetError());
        return;
    }
    controllers_[id] = controller;
    log::debug(std::string("controller: ") +
               (SDL_GameControllerName(controller) ? SDL_GameControllerName(controller) : "?"));
    EventDispatcher& dispatcher = Director::getInstance().getEventDispatcher();
    if (dispatcher.getDrivingController() < 0) dispatcher.setDrivingController(id);
}

void Application::closeController(int instanceId) {
    auto it = controllers_.find(instanceId);
    if (it == controllers_.end()) return;
    SDL_GameControllerClose(it->second);
    controllers_.erase(it);
    EventDispatcher& dispatcher = Director::getInstance().getEventDispatcher();
    if (dispatcher.getDrivingController() == instanceId) {
        dispatcher.setDrivingController(controllers_.empty() ? -1 : controllers_.begin()->first);
        applicationDidLoseDrivingController();
    }
}

void Application::handleEvent(const SDL_Event& e) {
    Director& director = Director::getInstance();
    switch (e.type) {
    case SDL_QUIT: director.end(); return;
    case SDL_CONTROLLERDEVICEADDED: openController(e.cdevice.which); return;
    case SDL_CONTROLLERDEVICEREMOVED: closeController(e.cdevice.which); return;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: director.frameSizeChanged(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: applicationDidLoseFocus(); break;
        case SDL_WINDOWEVENT_MINIMIZED:
            applicationDidLoseFocus();
            enterBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: enterForeground(); break;
        default: break;
        }
        return;
    case SDL_RENDER_DEVICE_RESET:
        // The device took every texture with it.
        director.recreateRenderer();
        return;
    case SDL_KEYDOWN:
        if (!e.key.repeat &&
            std::find(fullscreenKeys_.begin(), fullscreenKeys_.end(),
                      keyAtPosition(e.key.keysym.scancode, e.key.keysym.sym)) != fullscreenKeys_.end()) {
            director.setFullscreen(!director.isFullscreen());
            return;
        }
        break;
    default: break;
    }
    director.getEventDispatcher().handleSdlEvent(e);
}

namespace {
// Waiting blocks a browser's page, whose animation callback already paces the loop.
void idle(Uint32 ms) {
#ifdef __EMSCRIPTEN__
    (void)ms;
#else
    SDL_Delay(ms);
#endif
}
}  // namespace

bool Application::loopOnce() {
    Director& director = Director::getInstance();
    if (director.isEnding() || limitReached_) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
    if (g_endSignal) director.end();
    if (director.isEnding()) return false;

    const double frameSeconds = Director::FRAME_SECONDS;
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const double elapsed = static_cast<double>(now - lastTicks_) / ticksPerSecond;
    lastTicks_ = now;
    if (!director.isAnimating()) {
        idle(20);
        return true;
    }

    int due = 1;
    if (realTime_) {
        behind_ += elapsed;
        due = std::min(kMaxFramesPerDraw, static_cast<int>(behind_ / frameSeconds));
        behind_ -= due * frameSeconds;
        // Past four frames the game slows down rather than jumping ahead.
        behind_ = std::min(behind_, frameSeconds);
    }
    for (int i = 0; i < due && !director.isEnding(); ++i) {
        director.stepFrame();
        ++framesRun_;
        if (frameCallback_) frameCallback_();
        if (frameLimit_ && framesRun_ >= frameLimit_) {
            limitReached_ = true;
            break;
        }
    }
    if (renderEveryFrame_ && due > 0) director.renderFrame();
    if (realTime_ && due == 0) idle(1);
    return !limitReached_;
}

void Application::endLoop() {
    Director& director = Director::getInstance();
    if (exitCallback_) exitCallback_();
    director.reset();
    director.destroyView();
    // Waits for pictures still being decoded ahead: no worker may outlive the program's statics.
    TextureCache::getInstance().removeAllTextures();
}

#ifdef __EMSCRIPTEN__
void Application::browserFrame(void* application) {
    auto* app = static_cast<Application*>(application);
    // Unpaced runs fill each animation frame with logic frames rather than one per frame.
    const double start = emscripten_get_now();
    bool going = app->loopOnce();
    while (going && !app->realTime_ && emscripten_get_now() - start < 12.0) going = app->loopOnce();
    // Whoever drives the page counts these to know a screen has been drawn; the first takes the
    // loading screen down.
    // clang-format off
    EM_ASM({
        Module.animationFrames = (Module.animationFrames || 0) + 1;
        if (Module.animationFrames === 1 && Module.onFirstFrame) Module.onFirstFrame();
    });
    // clang-format on
    if (going) return;
    emscripten_cancel_main_loop();
    app->endLoop();
    EM_ASM({
        if (Module.onGameEnded) Module.onGameEnded();
    });
}
#endif

void Application::catchEndSignals() {
#ifndef __EMSCRIPTEN__
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    for (const int sig : {SIGHUP, SIGINT, SIGTERM}) std::signal(sig, onEndSignal);
#endif
}

int Application::run() {
    catchEndSignals();
    initGLContextAttrs();
    if (!applicationDidFinishLaunching()) return 1;
    Director& director = Director::getInstance();
    // Headless runs read no device: a script alone drives them.
    if (director.getWindow()) enableControllers();
    lastTicks_ = SDL_GetPerformanceCounter();
    behind_ = 0.0;
    framesRun_ = 0;
    limitReached_ = false;
#ifdef __EMSCRIPTEN__
    // Never returns: the page calls browserFrame on every animation frame, and this call's
    // stack (the caller's objects) stays in place meanwhile.
    emscripten_set_main_loop_arg(&Application::browserFrame, this, 0, 1);
#endif
    while (loopOnce()) {
    }
    endLoop();
    return 0;
}

}  // namespace engine
