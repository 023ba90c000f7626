// SPDX-License-Identifier: MIT
// A whole level headless: building its scene (course, truck, hazards, controls), and its logic
// frames (scheduler steps, physics, release pool) with nobody driving. Nothing is drawn.
#include "BenchSupport.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/storage/UserDefault.h"
#include "game/records/BestRunFile.h"
#include "game/records/BestRuns.h"
#include "game/input/Controls.h"
#include "game/level/LevelScene.h"
#include "game/level/Levels.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

constexpr int kFrames = 600;

// CPU time of every thread of the process: a world stepped on another thread costs too.
double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

void buildLevelScene(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    bench::bootHeadless();
    auto& d = Director::getInstance();
    for (auto _ : state) {
        Scene* scene = createLevelScene(level);
        if (!scene) {
            state.SkipWithError("the level scene could not be built");
            break;
        }
        d.runWithScene(scene);
        // The first frame lays out what the scene's onEnter scheduled.
        d.stepFrame();
        state.PauseTiming();
        d.reset();
        state.ResumeTiming();
    }
}

void levelLogicFrames(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    bench::bootHeadless();
    auto& d = Director::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        d.reset();
        Scene* scene = createLevelScene(level);
        if (!scene) {
            state.SkipWithError("the level scene could not be built");
            break;
        }
        d.runWithScene(scene);
        state.ResumeTiming();
        for (int frame = 0; frame < kFrames; ++frame) d.stepFrame();
    }
    // What was simulated, so a level that silently lost its world or truck shows.
    if (Scene* running = d.getRunningScene(); running && running->getPhysicsWorld())
        state.counters["bodies"] = static_cast<double>(running->getPhysicsWorld()->getBodies().size());
    // Time per logic frame: the iteration's time over its 600 frames.
    state.counters["perFrame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrames,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    d.reset();
}

// The level driven by its recorded winning script, alone (ghost:0) or beside the ghost of that
// same run (ghost:1): the ghost's whole cost is the difference. `perFrame` is the wall time of
// this thread, which waits for the ghost's world; `cpuPerFrameUs` the CPU time of all threads.
// Frames run back to back (paced:0), as when the game catches up, or a millisecond apart
// (paced:1), as the game runs them between drawing and waiting for the display; then only the
// frames are timed, but the CPU time counts whatever runs in between.
void drivenLevelWithGhost(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const bool ghost = state.range(1) != 0;
    const bool paced = state.range(2) != 0;
    bench::bootHeadless();
    auto& d = Director::getInstance();
    std::string error;
    const auto script = InputScript::load(
        std::string(HAULIX_BENCH_SOURCE_DIR) + "/tests/replays/level" + std::to_string(level) + ".txt", error);
    if (!script) {
        state.SkipWithError(error.c_str());
        return;
    }
    UserDefault& store = UserDefault::getInstance();
    store.setBoolForKey(BestRuns::kGhostShown, ghost);
    // The stored result is not read while racing; the track is what the ghost drives by.
    BestRunFile::save(store, BestRun{levelData(level).records, 0, 0, *script});
    std::uint64_t frames = 0;
    double cpuSeconds = 0.;
    for (auto _ : state) {
        state.PauseTiming();
        d.reset();
        Scene* scene = createLevelScene(level);
        LevelScene* layer = LevelScene::fromScene(scene);
        if (!layer || (ghost && !layer->getGhost())) {
            state.SkipWithError("the level or its ghost could not be built");
            break;
        }
        d.runWithScene(scene);
        state.ResumeTiming();
        const double cpuStart = processCpuSeconds();
        std::chrono::steady_clock::duration framesTime{};
        std::uint64_t frame = 0;
        for (; layer->result() == LevelScene::Result::None && frame < 60 * 60 * 3; ++frame) {
            const Pedals p = script->pedalsAt(frame);
            layer->getControls()->setPedals(p.accelerate, p.reverse);
            const auto start = std::chrono::steady_clock::now();
            d.stepFrame();
            if (paced) {
                framesTime += std::chrono::steady_clock::now() - start;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        cpuSeconds += processCpuSeconds() - cpuStart;
        if (paced) state.SetIterationTime(std::chrono::duration<double>(framesTime).count());
        frames += frame;
    }
    std::error_code ignored;
    std::filesystem::remove(BestRunFile::path(store, levelData(level).records), ignored);
    state.counters["perFrame"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (frames > 0) state.counters["cpuPerFrameUs"] = 1e6 * cpuSeconds / static_cast<double>(frames);
    d.reset();
}

}  // namespace

// Wall time: the ghost's world steps on a second thread, which CPU time of this one would hide.
BENCHMARK(drivenLevelWithGhost)
    ->ArgNames({"level", "ghost", "paced"})
    ->ArgsProduct({{4, 8}, {0, 1}, {0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(drivenLevelWithGhost)
    ->ArgNames({"level", "ghost", "paced"})
    ->ArgsProduct({{4, 8}, {0, 1}, {1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();
BENCHMARK(buildLevelScene)->ArgName("level")->DenseRange(1, levelCount())->Unit(benchmark::kMillisecond);
BENCHMARK(levelLogicFrames)
    ->ArgName("level")
    ->DenseRange(1, levelCount())
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
