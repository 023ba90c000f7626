// SPDX-License-Identifier: MIT
// Drawn level frames and level starts, as a player sees them.
//  drawLevelFrame: one logic frame and one whole drawn frame of a level at 1280 x 720 (backdrop,
//    hills, course, truck, cargo, read-outs and pedals), in the software view (window:0) or a
//    window with the renderer the game would pick, vsync off (window:1). The truck is held on the
//    accelerator so the camera moves. Counters: the last frame's draws, skipped draws and screens
//    of pixels filled.
//  cycleLevels: 50 level starts one after another, as "Next" goes (the new level's scene built
//    while the old one runs, then its first frame stepped and drawn), with a second of the old
//    level between starts; ahead:1 decodes the next level's pictures during that second, as a
//    won level does while its result shows. Start times and resident memory.
#include "BenchSupport.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "game/input/Controls.h"
#include "game/level/LevelScene.h"
#include "game/level/Levels.h"
#include "game/shell/Layout.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace engine;

// Resident and peak resident memory of this process, MiB.
void residentMiB(double& now, double& peak) {
    std::ifstream status("/proc/self/status");
    std::string line;
    now = peak = 0;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) now = std::stod(line.substr(6)) / 1024.0;
        if (line.rfind("VmHWM:", 0) == 0) peak = std::stod(line.substr(6)) / 1024.0;
    }
}

bool openView(bool window) {
    auto& d = Director::getInstance();
    layout::useVisibleShapes(d);
    d.setPreferredFrameSize(1280, 720, false);
    d.setVsync(false);
    return window ? d.createWindowView("bench") : d.createHeadlessView(1280, 720);
}

void drawLevelFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const bool window = state.range(1) == 1;
    bench::bootHeadless(kLayoutContentScale);
    auto& d = Director::getInstance();
    if (!openView(window)) {
        state.SkipWithError("no view");
        return;
    }
    d.runWithScene(createLevelScene(level));
    LevelScene* scene = LevelScene::fromScene(d.getRunningScene());
    if (!scene) {
        state.SkipWithError("the level scene could not be built");
        return;
    }
    // Past the loading, driving.
    for (int i = 0; i < 240; ++i) d.stepFrame();
    if (Controls* controls = scene->getControls()) controls->setPedals(true, false);
    for (auto _ : state) {
        d.stepFrame();
        d.renderFrame();
    }
    const SdlRenderer::FrameStats& f = d.getRenderer()->lastFrameStats();
    state.counters["draws"] = f.drawn;
    state.counters["skipped"] = f.culled;
    state.counters["screens"] = f.pixels / (1280.0 * 720.0);
    state.SetLabel(d.rendererName());
    d.reset();
    d.destroyView();
}

void cycleLevels(benchmark::State& state) {
    constexpr int kStarts = 50;
    bench::bootHeadless(kLayoutContentScale);
    auto& d = Director::getInstance();
    const bool ahead = state.range(1) == 1;
    if (!openView(state.range(0) == 1)) {
        state.SkipWithError("no view");
        return;
    }
    std::vector<double> millis, buildMs, stepMs, drawMs;
    double betweenMaxMs = 0;
    double rss = 0, peak = 0;
    for (auto _ : state) {
        d.reset();
        millis.clear();
        buildMs.clear();
        stepMs.clear();
        drawMs.clear();
        betweenMaxMs = 0;
        for (int i = 0; i < kStarts; ++i) {
            using Clock = std::chrono::steady_clock;
            const auto since = [](Clock::time_point t) {
                return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
            };
            const auto begin = Clock::now();
            Scene* next = createLevelScene(i % levelCount() + 1);
            if (!next) {
                state.SkipWithError("a level scene could not be built");
                return;
            }
            buildMs.push_back(since(begin));
            d.pushScene(next);
            const auto stepBegin = Clock::now();
            d.stepFrame();
            stepMs.push_back(since(stepBegin));
            const auto drawBegin = Clock::now();
            d.renderFrame();
            drawMs.push_back(since(drawBegin));
            millis.push_back(since(begin));
            if (ahead) preloadLevelPictures((i + 1) % levelCount() + 1);
            for (int frame = 0; frame < 60; ++frame) {
                const auto frameBegin = Clock::now();
                d.stepFrame();
                d.renderFrame();
                if (i + 1 >= levelCount()) betweenMaxMs = std::max(betweenMaxMs, since(frameBegin));
            }
        }
    }
    residentMiB(rss, peak);
    std::vector<double> sorted = millis;
    std::sort(sorted.begin(), sorted.end());
    // The first starts meet every level for the first time; the rest come back to them.
    std::vector<double> later(millis.begin() + levelCount(), millis.end());
    std::sort(later.begin(), later.end());
    state.counters["medianStartMs"] = sorted[sorted.size() / 2];
    state.counters["maxStartMs"] = sorted.back();
    state.counters["laterMedianMs"] = later[later.size() / 2];
    state.counters["laterMaxMs"] = later.back();
    // The longest of the frames between starts, once every level has been met.
    state.counters["betweenMaxMs"] = betweenMaxMs;
    // Where a start's time goes: building the scene, its first logic frame, its first drawing.
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["buildMs"] = median(buildMs);
    state.counters["stepMs"] = median(stepMs);
    state.counters["drawMs"] = median(drawMs);
    state.counters["rssMiB"] = rss;
    state.counters["peakRssMiB"] = peak;
    state.counters["cachedMiB"] = static_cast<double>(TextureCache::getInstance().unusedBytes()) / (1 << 20);
    state.SetLabel(d.rendererName());
    d.reset();
    d.destroyView();
}

}  // namespace

BENCHMARK(drawLevelFrame)
    ->ArgNames({"level", "window"})
    ->ArgsProduct({{1, 8, 10}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(cycleLevels)
    ->ArgNames({"window", "ahead"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
