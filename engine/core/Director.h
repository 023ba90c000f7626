// SPDX-License-Identifier: MIT
#pragma once
// The director runs the scene graph: one running scene, fixed logic frames of 1/60 s, drawing
// with the design-resolution policy, and the scheduler, action manager and event dispatcher.
//
// Design resolution 480 x 320 with the no-border policy: the design area is scaled uniformly to
// cover the frame and whatever sticks out is cropped; visible origin/size describe the uncropped
// part in design units. Aspect limits bound the crop: a frame wider or narrower than them shows
// the part of the limiting shape, letterboxed with black bars. With wide frames widening, a frame
// wider than the design keeps the design's full height and shows more to the sides instead.

#include "engine/core/ActionManager.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Geometry.h"
#include "engine/core/Scheduler.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine {

class Scene;
class SdlRenderer;

// Content scale factor for a frame height at launch: large resources (2048 x 1536) above 768 px,
// medium (1024 x 768) above 320 px, else small (480 x 320); the factor is the smaller of
// resource height / 320 and resource width / 480.
float chooseContentScaleFactor(float frameHeightPixels);

class Director {
public:
    static Director& getInstance();
    static constexpr float FRAME_SECONDS = 1.f / 60.f;

    // --- views -------------------------------------------------------------------------------
    // A real window (resizable), titled `title`, of the preferred frame size, no smaller than the
    // minimum size, with the PNG `iconPath` (a full path; none when empty) as its icon. False when
    // SDL fails; a missing icon only logs.
    bool createWindowView(const std::string& title, const std::string& iconPath = "");
    void setMinimumFrameSize(int width, int height);
    // Draws into a software surface of the given pixel size: byte-identical run to run.
    bool createHeadlessView(int frameWidth, int frameHeight);
    bool hasView() const { return renderer_ != nullptr; }
    // Window size used by createWindowView (default 960 x 640) and whether it starts fullscreen.
    void setPreferredFrameSize(int width, int height, bool fullscreen);
    void setFullscreen(bool fullscreen);
    bool isFullscreen() const { return fullscreen_; }
    // Whether a window's renderer waits for the display's refresh (default on; set before
    // createWindowView). SDL_RENDER_VSYNC in the environment overrides it.
    void setVsync(bool vsync) { vsync_ = vsync; }
    // The window's renderer: SDL_RENDER_DRIVER when set, else OpenGL where it starts, else
    // software. Its name, or "" with no view.
    std::string rendererName() const;
    // A renderer that lost its textures (a reset graphics device): made again, and every picture
    // uploads again on its next draw.
    bool recreateRenderer();
    // Closes the view (window or surface) and everything drawn with it.
    void destroyView();
    SDL_Window* getWindow() const { return window_; }
    SdlRenderer* getRenderer() const { return renderer_.get(); }
    // Re-reads the frame size (after a window resize) and re-applies the design resolution.
    void frameSizeChanged();

    void setDesignResolutionSize(float width, float height);
    Size getWinSize() const { return designSize_; }
    Size getVisibleSize() const { return visibleRect_.size; }
    Vec2 getVisibleOrigin() const { return visibleRect_.origin; }
    Rect getVisibleRect() const { return visibleRect_; }
    // The visible part keeps a width / height ratio within [narrowest, widest] (0 and infinity by
    // default: crop whatever the frame). A resize that moves the visible rectangle tells every
    // scene the director holds (Node::onVisibleRectChanged).
    void setVisibleAspectLimits(float narrowest, float widest);
    // Whether a frame wider than the design area shows more than the design's width (the visible
    // part then reaches past it on both sides, at the design's full height) rather than cropping
    // its top and bottom. Off by default.
    void setWideFramesWiden(bool widen);
    // Frame size in pixels.
    Size getFrameSize() const { return frameSize_; }
    // Design units per image pixel are 1/f: the factor every sprite size is taken at.
    void setContentScaleFactor(float f) { contentScaleFactor_ = f; }
    float getContentScaleFactor() const { return contentScaleFactor_; }
    // Pixels per design unit that text is rasterised at; the content scale factor until set.
    // Kept apart so that text can be drawn sharply on a large frame without touching any size
    // that reaches the physics.
    void setTextScaleFactor(float f) { textScaleFactor_ = f; }
    float getTextScaleFactor() const { return textScaleFactor_ > 0.f ? textScaleFactor_ : contentScaleFactor_; }
    // Pixels per design unit under the policy.
    float getDesignScale() const;
    // Window pixel (top-left origin, y down) to design units and back.
    Vec2 convertFramePixelToDesign(float px, float py) const;
    Vec2 convertDesignToFramePixel(const Vec2& p) const;
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }

    // --- scenes ------------------------------------------------------------------------------
    // Shows the first scene at once.
    void runWithScene(Scene* scene);
    // The new scene starts on the next frame; the covered scene is released then, because it is
    // never shown again.
    void pushScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_; }
    // Scenes the director holds (the running one plus any pushed this frame).
    std::size_t getSceneCount() const { return stack_.size(); }
    // Whether pictures a covered scene left are still being dropped, one a frame.
    bool isTrimmingTextures() const { return trimTextures_ || switchedScene_; }

    // --- frame loop --------------------------------------------------------------------------
    // Pause stops steps, actions and physics; drawing and input go on.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Background: nothing runs, nothing is drawn.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }
    // Asks the run loop to finish; the scenes are released at the end of the frame loop.
    void end();
    bool isEnding() const { return ending_; }

    // One logic frame: scheduler (actions, steps, queued functions), the running scene's physics
    // step, then the release pool.
    void stepFrame();
    // Draws the running scene into the view and presents it.
    void renderFrame();
    std::uint64_t getTotalFrames() const { return totalFrames_.load(std::memory_order_relaxed); }
    bool saveScreenshot(const std::string& pngPath);

    // Releases every scene, step, action and listener, and the release pool; the view and the
    // resolution settings stay. Tests call it between cases.
    void reset();

    // The steps and actions nodes use: the director's own, or a timeline's while one is in use.
    Scheduler& getScheduler() { return *inUseScheduler_; }
    ActionManager& getActionManager() { return *inUseActions_; }

    // Steps and actions apart from the director's: a companion scene's, which the scene runs at
    // its own point of the frame. Its nodes are made, changed and released with it in use.
    struct Timeline {
        Scheduler scheduler;
        ActionManager actions;
        // Actions first, then steps, as the director's frame does.
        void update(float dt);
    };
    // Puts a timeline in use until it goes (main thread only; nests).
    class UseTimeline {
    public:
        explicit UseTimeline(Timeline& timeline);
        ~UseTimeline();
        UseTimeline(const UseTimeline&) = delete;
        UseTimeline& operator=(const UseTimeline&) = delete;

    private:
        Scheduler* scheduler_;
        ActionManager* actions_;
    };
    EventDispatcher& getEventDispatcher() { return eventDispatcher_; }

private:
    Director();
    // The running scene through the renderer: a pass noting what opaque pictures hide, then the
    // frame.
    void drawScene();
    void setNextSceneIfPending();
    void updateProjection();
    // The frame pixel of design point (0, 0), y up from the frame's bottom edge.
    Vec2 designOriginPixel() const;

    Scheduler scheduler_;
    ActionManager actionManager_;
    Scheduler* inUseScheduler_ = &scheduler_;
    ActionManager* inUseActions_ = &actionManager_;
    EventDispatcher eventDispatcher_;

    std::vector<Scene*> stack_;  // retained, bottom first
    Scene* runningScene_ = nullptr;
    bool scenePending_ = false;
    // Set when a covered scene has gone: from the next frame on, one picture it left unused goes
    // per frame until the cache is within its budget, so the new scene's first frame pays nothing.
    bool trimTextures_ = false;
    bool switchedScene_ = false;

    bool paused_ = false;
    bool animating_ = true;
    bool ending_ = false;
    // Read by log lines from a companion scene's worker too.
    std::atomic<std::uint64_t> totalFrames_{0};
    double animationInterval_ = 1.0 / 60.0;

    Size designSize_{480.f, 320.f};
    Size frameSize_{480.f, 320.f};
    float contentScaleFactor_ = 1.f;
    float textScaleFactor_ = 0.f;
    Rect visibleRect_{0.f, 0.f, 480.f, 320.f};
    float designScale_ = 1.f;
    float narrowestAspect_ = 0.f;
    float widestAspect_ = 0.f;  // 0: no limit
    bool wideFramesWiden_ = false;
    int preferredWidth_ = 960;
    int preferredHeight_ = 640;
    int minimumWidth_ = 0;
    int minimumHeight_ = 0;
    bool fullscreen_ = false;
    bool vsync_ = true;
    // Fullscreen done by hand (no window manager): the window's place and size to go back to.
    bool coveringDisplay_ = false;
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } windowed_;

    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
};

}  // namespace engine
