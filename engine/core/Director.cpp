// SPDX-License-Identifier: MIT
#include "engine/core/Director.h"

#include "engine/core/DrawScratch.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"

#include <SDL.h>

#include <SDL_image.h>
#include <SDL_syswm.h>
#ifdef HAULIX_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include <algorithm>
#include <cmath>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace engine {

float chooseContentScaleFactor(float frameHeightPixels) {
    struct Resource {
        float width, height;
    };
    constexpr Resource small{480.f, 320.f}, medium{1024.f, 768.f}, large{2048.f, 1536.f};
    const Resource r = frameHeightPixels > medium.height ? large : frameHeightPixels > small.height ? medium : small;
    return std::min(r.height / small.height, r.width / small.width);
}

namespace {

// Whether something will act on a fullscreen request. Only a bare X server has nobody: there the
// request would change the size SDL reports while the window keeps its own.
bool windowManagerRuns(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
#ifdef HAULIX_HAVE_X11
    Display* display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data) == Success &&
                       type == XA_WINDOW && count == 1;
    if (data) XFree(data);
    return found;
#else
    return true;
#endif
}

int driverIndex(const char* name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && std::string(info.name) == name) return i;
    }
    return -1;
}

// OpenGL wherever a GL driver exists: a GPU fills frames many times faster than SDL's software
// renderer. On Mesa's software OpenGL the two draw about as many frames a second, and the
// software renderer takes half the memory (no GL libraries). SDL_RENDER_DRIVER, when set, is
// SDL's to follow.
SDL_Renderer* createWindowRenderer(SDL_Window* window, bool vsync) {
    const Uint32 sync = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    SDL_Renderer* r = nullptr;
    if (hint && *hint) {
        r = SDL_CreateRenderer(window, -1, sync);
        if (!r) log::warning(std::string("The renderer asked for (") + hint + ") did not start: " + SDL_GetError());
    }
    for (const char* name : {"opengl", "opengles2"}) {
        if (r) break;
        const int index = driverIndex(name);
        if (index >= 0) r = SDL_CreateRenderer(window, index, SDL_RENDERER_ACCELERATED | sync);
    }
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | sync);
    if (!r) r = SDL_CreateRenderer(window, driverIndex("software"), SDL_RENDERER_SOFTWARE);
    if (!r) return nullptr;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) == 0) {
        log::debug(std::string("renderer: ") + (info.name ? info.name : "?") +
                   ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", vsync on" : ", vsync off") + ", largest texture " +
                   std::to_string(info.max_texture_width) + " x " + std::to_string(info.max_texture_height));
    }
    return r;
}

}  // namespace

std::string Director::rendererName() const { return renderer_ ? renderer_->driverName() : ""; }

bool Director::recreateRenderer() {
    if (!renderer_) return false;
    if (!window_) return createHeadlessView(static_cast<int>(frameSize_.width), static_cast<int>(frameSize_.height));
    renderer_.reset();
    SDL_Renderer* r = createWindowRenderer(window_, vsync_);
    if (!r) {
        log::error(std::string("Cannot create a renderer again: ") + SDL_GetError());
        return false;
    }
    renderer_ = std::make_unique<SdlRenderer>(r, nullptr);
    renderer_->setLinearFiltering(true);
    frameSizeChanged();
    return true;
}

Director& Director::getInstance() {
    // Never destroyed: nodes released during static destruction still reach the scheduler.
    static Director* instance = new Director();
    return *instance;
}

Director::Director() {
#ifdef __GLIBC__
    // Decoded pictures are megabytes each and freed once uploaded. glibc would raise its mmap
    // threshold after the first such free and keep later ones in its heaps (one per decoding
    // thread), holding on to tens of MiB that nothing uses; fixed, they go back at once.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    drawscratch::install();
}

// --- views -------------------------------------------------------------------------------------

void Director::setPreferredFrameSize(int width, int height, bool fullscreen) {
    preferredWidth_ = std::max(1, width);
    preferredHeight_ = std::max(1, height);
    fullscreen_ = fullscreen;
}

void Director::setMinimumFrameSize(int width, int height) {
    minimumWidth_ = std::max(0, width);
    minimumHeight_ = std::max(0, height);
    if (window_) SDL_SetWindowMinimumSize(window_, minimumWidth_, minimumHeight_);
}

bool Director::createWindowView(const std::string& title, const std::string& iconPath) {
    destroyView();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log::error(std::string("Cannot start SDL video: ") + SDL_GetError());
        return false;
    }
    // SDL's software renderer would hand each finished frame to an OpenGL texture and draw that
    // again, which with Mesa's software GL costs a tenth of the frame; the X server's shared
    // memory copy does the same for far less. SDL_FRAMEBUFFER_ACCELERATION still decides.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    // No high-DPI backing store: mouse coordinates then stay in the same pixels as the drawing.
    const Uint32 flags = SDL_WINDOW_RESIZABLE;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(preferredWidth_, minimumWidth_), std::max(preferredHeight_, minimumHeight_),
                               flags);
    if (!window_) {
        log::error(std::string("Cannot open a window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    SDL_Renderer* r = createWindowRenderer(window_, vsync_);
    if (!r) {
        log::error(std::string("Cannot create a renderer: ") + SDL_GetError());
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        coveringDisplay_ = false;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    renderer_ = std::make_unique<SdlRenderer>(r, nullptr);
    renderer_->setLinearFiltering(true);
    // After the renderer: making a GL renderer recreates the window, which drops both.
    if (minimumWidth_ > 0 || minimumHeight_ > 0) SDL_SetWindowMinimumSize(window_, minimumWidth_, minimumHeight_);
    if (!iconPath.empty()) {
        if (SDL_Surface* icon = IMG_Load(iconPath.c_str())) {
            SDL_SetWindowIcon(window_, icon);
            SDL_FreeSurface(icon);
        } else {
            log::error("Cannot read the window icon " + iconPath + ": " + IMG_GetError());
        }
    }
    // Opened as a window first, so that a bare X server gets a real size to come back to.
    if (fullscreen_) setFullscreen(true);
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
    drawscratch::release();
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        coveringDisplay_ = false;
        // Balances createWindowView, and lets the video driver unload its GL stack.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

void Director::setFullscreen(bool fullscreen) {
    if (window_ && windowManagerRuns(window_)) {
        SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    } else if (window_ && fullscreen != coveringDisplay_) {
        // Nobody else will size the window: it covers its display itself, without borders.
        if (fullscreen) {
            SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
            SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
            SDL_Rect display{0, 0, 0, 0};
            if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) != 0) return;
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, display.x, display.y);
            SDL_SetWindowSize(window_, display.w, display.h);
        } else {
            SDL_SetWindowBordered(window_, SDL_TRUE);
            SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
            SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        }
        coveringDisplay_ = fullscreen;
    }
    fullscreen_ = fullscreen;
    if (window_) frameSizeChanged();
}

void Director::frameSizeChanged() {
    if (renderer_)
        frameSize_ = Size(static_cast<float>(renderer_->outputWidth()), static_cast<float>(renderer_->outputHeight()));
    updateProjection();
}

void Director::setDesignResolutionSize(float width, float height) {
    designSize_ = Size(width, height);
    updateProjection();
}

void Director::setVisibleAspectLimits(float narrowest, float widest) {
    narrowestAspect_ = narrowest;
    widestAspect_ = widest;
    updateProjection();
}

void Director::setWideFramesWiden(bool widen) {
    wideFramesWiden_ = widen;
    updateProjection();
}

float Director::getDesignScale() const { return designScale_; }

Vec2 Director::designOriginPixel() const {
    return {(frameSize_.width - designSize_.width * designScale_) * 0.5f,
            (frameSize_.height - designSize_.height * designScale_) * 0.5f};
}

void Director::updateProjection() {
    const Size d = designSize_, f = frameSize_;
    Size v = d;
    float s = 1.f;
    if (d.width > 0.f && d.height > 0.f && f.width > 0.f && f.height > 0.f) {
        const float aspect = f.width / f.height;
        const bool narrower = narrowestAspect_ > 0.f && aspect < narrowestAspect_;
        const bool wider = widestAspect_ > 0.f && aspect > widestAspect_;
        const bool widen = wideFramesWiden_ && aspect > d.width / d.height;
        if (narrower || wider) {
            // The limiting shape fits inside the frame, with bars on two sides.
            if (narrower)
                v = Size(std::min(d.width, d.height * narrowestAspect_), d.height);
            else if (wideFramesWiden_)
                v = Size(std::max(d.width, d.height * widestAspect_), d.height);
            else
                v = Size(d.width, std::min(d.height, d.width / widestAspect_));
            s = std::min(f.width / v.width, f.height / v.height);
        } else if (widen) {
            s = f.height / d.height;
            v = Size(f.width / s, d.height);
        } else {
            s = std::max(f.width / d.width, f.height / d.height);
            v = Size(std::min(d.width, f.width / s), std::min(d.height, f.height / s));
        }
    }
    designScale_ = s;
    const Rect visible((d.width - v.width) * 0.5f, (d.height - v.height) * 0.5f, v.width, v.height);
    const bool moved = !(visible == visibleRect_);
    visibleRect_ = visible;
    if (renderer_) {
        const Vec2 o = designOriginPixel();
        renderer_->setProjection(s, o.x, o.y);
        const float w = v.width * s, h = v.height * s;
        renderer_->setViewport(static_cast<int>(std::lround((f.width - w) * 0.5f)),
                               static_cast<int>(std::lround((f.height - h) * 0.5f)), static_cast<int>(std::lround(w)),
                               static_cast<int>(std::lround(h)));
    }
    if (moved) {
        // A copy: a screen that lays itself out may not push or pop, but stays safe if it does.
        std::vector<RefPtr<Scene>> scenes(stack_.begin(), stack_.end());
        for (const RefPtr<Scene>& scene : scenes) scene->onVisibleRectChanged(visibleRect_);
    }
}

Vec2 Director::convertFramePixelToDesign(float px, float py) const {
    const Vec2 o = designOriginPixel();
    return {(px - o.x) / designScale_, (frameSize_.height - py - o.y) / designScale_};
}

Vec2 Director::convertDesignToFramePixel(const Vec2& p) const {
    const Vec2 o = designOriginPixel();
    return {p.x * designScale_ + o.x, frameSize_.height - (p.y * designScale_ + o.y)};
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
    switchedScene_ = !covered.empty();
    runningScene_ = next;
    next->onEnter();
}

// --- frame loop --------------------------------------------------------------------------------

void Director::pause() { paused_ = true; }
void Director::resume() { paused_ = false; }
void Director::stopAnimation() { animating_ = false; }
void Director::startAnimation() { animating_ = true; }
void Director::end() { ending_ = true; }

void Director::Timeline::update(float dt) {
    actions.update(dt);
    scheduler.update(dt);
}

Director::UseTimeline::UseTimeline(Timeline& timeline) {
    Director& director = getInstance();
    scheduler_ = director.inUseScheduler_;
    actions_ = director.inUseActions_;
    director.inUseScheduler_ = &timeline.scheduler;
    director.inUseActions_ = &timeline.actions;
}

Director::UseTimeline::~UseTimeline() {
    Director& director = getInstance();
    director.inUseScheduler_ = scheduler_;
    director.inUseActions_ = actions_;
}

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
    if (switchedScene_) {
        // The covered scene's nodes are gone with the drain; so are the last users of its pictures.
        switchedScene_ = false;
        TextureCache::getInstance().beginTrim();
        trimTextures_ = true;
    } else if (trimTextures_) {
        trimTextures_ = TextureCache::getInstance().trimOne();
    }
}

void Director::drawScene() {
    if (renderer_->wantsOcclusionPass()) {
        renderer_->beginOcclusionPass();
        if (runningScene_) runningScene_->visit(*renderer_, AffineTransform::identity());
    }
    renderer_->beginFrame();
    if (runningScene_) runningScene_->visit(*renderer_, AffineTransform::identity());
}

void Director::renderFrame() {
    if (!renderer_ || !animating_) return;
    const drawscratch::Frame frame(renderer_->drawsInSoftware());
    drawScene();
    renderer_->endFrame();
    TextureCache::getInstance().uploadAhead();
}

bool Director::saveScreenshot(const std::string& pngPath) {
    if (!renderer_) {
        log::error("No view to take a screenshot of: " + pngPath);
        return false;
    }
    // Draw afresh: a window's back buffer is undefined after a present.
    drawScene();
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
