// SPDX-License-Identifier: MIT
#pragma once
// The application object: the drawing-surface attributes, the launch steps (view, frame interval,
// design resolution, content scale factor, first scene), and the frame loop stopped in the
// background and started again in the foreground. Sounds are left alone by both.

#include "engine/core/Application.h"

#include <functional>

namespace engine {
class Scene;
}

class AppDelegate : public engine::Application {
public:
    static constexpr const char* kWindowTitle = "Haulix";
    // The desktop icon's picture, shown by the window too.
    static constexpr const char* kWindowIcon = "haulix.png";
    using SceneFactory = std::function<engine::Scene*()>;

    AppDelegate() = default;
    ~AppDelegate() override = default;

    // Red, green, blue and alpha 8 bits, depth 24, stencil 8, no multisampling.
    void initGLContextAttrs() override;
    // False when no view can be made.
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // A level in play opens its pause menu at once: nobody is at the wheel.
    void applicationDidLoseFocus() override;
    void applicationDidLoseDrivingController() override;

    // The first scene; the start screen unless another is chosen (a level from the command line).
    void setFirstScene(SceneFactory factory) { firstScene_ = std::move(factory); }
    // Runs after the first scene is running, before the first frame.
    void setLaunchedCallback(std::function<void()> callback) { launched_ = std::move(callback); }

private:
    static void pauseARunningLevel();

    SceneFactory firstScene_;
    std::function<void()> launched_;
};
