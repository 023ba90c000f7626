// SPDX-License-Identifier: MIT
// One logic frame plus one drawn frame of 500 rotating sprites at 960 x 640, through the
// director: on the software view the tests use, and on an offscreen window (SDL's GL renderer).
#include "BenchSupport.h"

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace engine;

constexpr int kSprites = 500;

void updateAndDraw500RotatedSprites(benchmark::State& state) {
    const bool window = state.range(0) == 1;
    // The factor a 640-pixel-high frame gets at launch.
    bench::bootHeadless(chooseContentScaleFactor(640.f));
    auto& d = Director::getInstance();
    d.setPreferredFrameSize(960, 640, false);
    if (!(window ? d.createWindowView("bench") : d.createHeadlessView(960, 640))) {
        state.SkipWithError("no view");
        return;
    }

    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    std::vector<Sprite*> sprites;
    for (int i = 0; i < kSprites; ++i) {
        Sprite* s = Sprite::create("woodenBox.png");
        if (!s) {
            state.SkipWithError("woodenBox.png is missing: build haulix_assets");
            return;
        }
        // 32 design units = 64 pixels on this view, the size of a cargo crate in play.
        s->setScale(32.f / s->getContentSize().width);
        s->setPosition(static_cast<float>(i % 25) * 19.f + 12.f, static_cast<float>(i / 25) * 15.f + 12.f);
        s->setRotation(static_cast<float>(i * 7 % 360));
        layer->addChild(s);
        sprites.push_back(s);
    }
    layer->schedule(
        [&sprites](float dt) {
            for (Sprite* s : sprites) s->setRotation(s->getRotation() + 90.f * dt);
        },
        "spin");
    d.runWithScene(scene);

    for (auto _ : state) {
        d.stepFrame();
        d.renderFrame();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
    d.reset();
    d.destroyView();
}

}  // namespace

BENCHMARK(updateAndDraw500RotatedSprites)->ArgName("offscreenWindow")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
