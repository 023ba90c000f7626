// A whole level headless: building its scene (course, truck, hazards, controls), and its logic
// frames (scheduler steps, physics, release pool) with nobody driving. Nothing is drawn.
#include "BenchSupport.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/level/Levels.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

constexpr int kFrames = 600;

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
    state.counters["perFrame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrames,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    d.reset();
}

}  // namespace

BENCHMARK(buildLevelScene)->ArgName("level")->DenseRange(1, 10)->Unit(benchmark::kMillisecond);
BENCHMARK(levelLogicFrames)->ArgName("level")->DenseRange(1, 10)->Unit(benchmark::kMillisecond)->Iterations(3);
