#include "engine/core/Application.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

namespace {
Application* g_application = nullptr;
GLContextAttrs g_attrs;
constexpr int kMaxFramesPerDraw = 4;
}  // namespace

Application::Application() : fullscreenKeys_{SDLK_F11} { g_application = this; }

Application::~Application() {
    for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
    controllers_.clear();
    if (controllersEnabled_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (g_application == this) g_application = nullptr;
}

Application* Application::getInstance() { return g_application; }

void Application::setGLContextAttrs(const GLContextAttrs& attrs) { g_attrs = attrs; }
GLContextAttrs Application::getGLContextAttrs() { return g_attrs; }

void Application::enterBackground() {
    if (inBackground_) return;
    inBackground_ = true;
    applicationDidEnterBackground();
    Director::getInstance().stopAnimation();
}

void Application::enterForeground() {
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
    log::debug(std::string("controller: ") + (SDL_GameControllerName(controller) ? SDL_GameControllerName(controller) : "?"));
    EventDispatcher& dispatcher = Director::getInstance().getEventDispatcher();
    if (dispatcher.getDrivingController() < 0) dispatcher.setDrivingController(id);
}

void Application::closeController(int instanceId) {
    auto it = controllers_.find(instanceId);
    if (it == controllers_.end()) return;
    SDL_GameControllerClose(it->second);
    controllers_.erase(it);
    EventDispatcher& dispatcher = Director::getInstance().getEventDispatcher();
    if (dispatcher.getDrivingController() == instanceId)
        dispatcher.setDrivingController(controllers_.empty() ? -1 : controllers_.begin()->first);
}

void Application::handleEvent(const SDL_Event& e) {
    Director& director = Director::getInstance();
    switch (e.type) {
    case SDL_QUIT:
        director.end();
        return;
    case SDL_CONTROLLERDEVICEADDED:
        openController(e.cdevice.which);
        return;
    case SDL_CONTROLLERDEVICEREMOVED:
        closeController(e.cdevice.which);
        return;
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
        if (!e.key.repeat && std::find(fullscreenKeys_.begin(), fullscreenKeys_.end(), e.key.keysym.sym) != fullscreenKeys_.end()) {
            director.setFullscreen(!director.isFullscreen());
            return;
        }
        break;
    default: break;
    }
    director.getEventDispatcher().handleSdlEvent(e);
}

int Application::run() {
    initGLContextAttrs();
    if (!applicationDidFinishLaunching()) return 1;
    Director& director = Director::getInstance();
    // Headless runs read no device: a script alone drives them.
    if (director.getWindow()) enableControllers();
    const double frameSeconds = Director::FRAME_SECONDS;
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    std::uint64_t last = SDL_GetPerformanceCounter();
    double behind = 0.0;
    std::uint64_t frames = 0;
    bool limitReached = false;

    while (!director.isEnding() && !limitReached) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handleEvent(e);
        if (director.isEnding()) break;

        const std::uint64_t now = SDL_GetPerformanceCounter();
        const double elapsed = static_cast<double>(now - last) / ticksPerSecond;
        last = now;
        if (!director.isAnimating()) {
            SDL_Delay(20);
            continue;
        }

        int due = 1;
        if (realTime_) {
            behind += elapsed;
            due = std::min(kMaxFramesPerDraw, static_cast<int>(behind / frameSeconds));
            behind -= due * frameSeconds;
            // Past four frames the game slows down rather than jumping ahead.
            behind = std::min(behind, frameSeconds);
        }
        for (int i = 0; i < due && !director.isEnding(); ++i) {
            director.stepFrame();
            ++frames;
            if (frameCallback_) frameCallback_();
            if (frameLimit_ && frames >= frameLimit_) {
                limitReached = true;
                break;
            }
        }
        if (renderEveryFrame_ && due > 0) director.renderFrame();
        if (realTime_ && due == 0) SDL_Delay(1);
    }

    if (exitCallback_) exitCallback_();
    director.reset();
    director.destroyView();
    // Waits for pictures still being decoded ahead: no worker may outlive the program's statics.
    TextureCache::getInstance().removeAllTextures();
    return 0;
}

}  // namespace engine
