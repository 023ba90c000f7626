#include "engine/core/Director.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

float chooseContentScaleFactor(float frameHeightPixels) {
    struct Resource {
        float width, height;
    };
    constexpr Resource small{480.f, 320.f}, medium{1024.f, 768.f}, large{2048.f, 1536.f};
    const Resource r = frameHeightPixels > medium.height ? large : frameHeightPixels > small.height ? medium : small;
    return std::min(r.height / small.height, r.width / small.width);
}

Director& Director::getInstance() {
    // Never destroyed: nodes released during static destruction still reach the scheduler.
    static Director* instance = new Director();
    return *instance;
}

Director::Director() = default;

// --- views -------------------------------------------------------------------------------------

void Director::setPreferredFrameSize(int width, int height, bool fullscreen) {
    preferredWidth_ = std::max(1, width);
    preferredHeight_ = std::max(1, height);
    fullscreen_ = fullscreen;
}

bool Director::createWindowView(const std::string& title) {
    destroyView();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log::error(std::string("Cannot start SDL video: ") + SDL_GetError());
        return false;
    }
    // No high-DPI backing store: mouse coordinates then stay in the same pixels as the drawing.
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (fullscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, preferredWidth_,
                               preferredHeight_, flags);
    if (!window_) {
        log::error(std::string("Cannot open a window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    SDL_Renderer* r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        log::error(std::string("Cannot create a renderer: ") + SDL_GetError());
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    renderer_ = std::make_unique<SdlRenderer>(r, nullptr);
    renderer_->setLinearFiltering(true);
    frameSizeChanged();
    return true;
}

bool Director::createHeadlessView(int frameWidth, int frameHeight) {
    destroyView();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, frameWidth), std::max(1, frameHeight), 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        log::error(std::string("Cannot create the offscreen surface: ") + SDL_GetError());
        return false;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        log::error(std::string("Cannot create the software renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return false;
    }
    renderer_ = std::make_unique<SdlRenderer>(r, surface);
    // Nearest sampling keeps headless frames exact and fast.
    renderer_->setLinearFiltering(false);
    frameSizeChanged();
    return true;
}

void Director::destroyView() {
    renderer_.reset();
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        // Balances createWindowView, and lets the video driver unload its GL stack.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

void Director::setFullscreen(bool fullscreen) {
    fullscreen_ = fullscreen;
    if (window_) {
        SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        frameSizeChanged();
    }
}

void Director::frameSizeChanged() {
    if (renderer_) frameSize_ = Size(static_cast<float>(renderer_->outputWidth()), static_cast<float>(renderer_->outputHeight()));
    updateProjection();
}

void Director::setDesignResolutionSize(float width, float height) {
    designSize_ = Size(width, height);
    updateProjection();
}

float Director::getDesignScale() const {
    if (designSize_.width <= 0.f || designSize_.height <= 0.f) return 1.f;
    return std::max(frameSize_.width / designSize_.width, frameSize_.height / designSize_.height);
}

Size Director::getVisibleSize() const {
    const float s = getDesignScale();
    return {std::min(designSize_.width, frameSize_.width / s), std::min(designSize_.height, frameSize_.height / s)};
}

Vec2 Director::getVisibleOrigin() const {
    const Size v = getVisibleSize();
    return {(designSize_.width - v.width) * 0.5f, (designSize_.height - v.height) * 0.5f};
}

void Director::updateProjection() {
    if (!renderer_) return;
    const float s = getDesignScale();
    renderer_->setProjection(s, (frameSize_.width - designSize_.width * s) * 0.5f,
                             (frameSize_.height - designSize_.height * s) * 0.5f);
}

Vec2 Director::convertFramePixelToDesign(float px, float py) const {
    const float s = getDesignScale();
    const float ox = (frameSize_.width - designSize_.width * s) * 0.5f;
    const float oy = (frameSize_.height - designSize_.height * s) * 0.5f;
    return {(px - ox) / s, (frameSize_.height - py - oy) / s};
}

Vec2 Director::convertDesignToFramePixel(const Vec2& p) const {
    const float s = getDesignScale();
    const float ox = (frameSize_.width - designSize_.width * s) * 0.5f;
    const float oy = (frameSize_.height - designSize_.height * s) * 0.5f;
    return {p.x * s + ox, frameSize_.height - (p.y * s + oy)};
}

// --- scenes ------------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (runningScene_ || scenePending_) {
        pushScene(scene);
        return;
    }
    scene->retain();
    stack_.push_back(scene);
    runningScene_ = scene;
    scene->onEnter();
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    scene->retain();
    stack_.push_back(scene);
    scenePending_ = true;
}

void Director::setNextSceneIfPending() {
    if (!scenePending_) return;
    scenePending_ = false;
    Scene* next = stack_.back();
    if (runningScene_) {
        runningScene_->onExit();
        runningScene_->cleanup();
    }
    runningScene_ = nullptr;
    // Covered scenes are never shown again: release them (and their worlds) now.
    std::vector<Scene*> covered(stack_.begin(), stack_.end() - 1);
    stack_.assign(1, next);
    for (Scene* s : covered) s->release();
    purgeTextures_ = !covered.empty();
    runningScene_ = next;
    next->onEnter();
}

// --- frame loop --------------------------------------------------------------------------------

void Director::pause() { paused_ = true; }
void Director::resume() { paused_ = false; }
void Director::stopAnimation() { animating_ = false; }
void Director::startAnimation() { animating_ = true; }
void Director::end() { ending_ = true; }

void Director::stepFrame() {
    if (animating_ && !ending_) {
        setNextSceneIfPending();
        ++totalFrames_;
        if (!paused_) {
            actionManager_.update(FRAME_SECONDS);
            scheduler_.update(FRAME_SECONDS);
            if (runningScene_) {
                RefPtr<Scene> keep(runningScene_);
                runningScene_->stepPhysics(FRAME_SECONDS);
            }
        }
    }
    AutoreleasePool::drain();
    if (purgeTextures_) {
        // The covered scene's nodes are gone with the drain; so are the last users of its pictures.
        purgeTextures_ = false;
        TextureCache::getInstance().removeUnusedTextures();
    }
}

void Director::renderFrame() {
    if (!renderer_ || !animating_) return;
    renderer_->beginFrame();
    if (runningScene_) runningScene_->visit(*renderer_, AffineTransform::identity());
    renderer_->endFrame();
}

bool Director::saveScreenshot(const std::string& pngPath) {
    if (!renderer_) {
        log::error("No view to take a screenshot of: " + pngPath);
        return false;
    }
    // Draw afresh: a window's back buffer is undefined after a present.
    renderer_->beginFrame();
    if (runningScene_) runningScene_->visit(*renderer_, AffineTransform::identity());
    return renderer_->saveScreenshot(pngPath);
}

void Director::reset() {
    if (runningScene_ && runningScene_->isRunning()) {
        runningScene_->onExit();
        runningScene_->cleanup();
    }
    runningScene_ = nullptr;
    scenePending_ = false;
    std::vector<Scene*> scenes;
    scenes.swap(stack_);
    for (Scene* s : scenes) s->release();
    AutoreleasePool::drain();
    actionManager_.removeAllActions();
    scheduler_.clear();
    eventDispatcher_.removeAllEventListeners();
    AutoreleasePool::drain();
    paused_ = false;
    animating_ = true;
    ending_ = false;
    totalFrames_ = 0;
}

}  // namespace engine
