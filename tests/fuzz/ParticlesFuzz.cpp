// SPDX-License-Identifier: MIT
// Any bytes as a particle file: a working (maybe empty) system that steps and draws.
#include "FuzzSupport.h"

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/files/FileUtils.h"
#include "engine/particles/ParticleSystem.h"

#include <cstdlib>
#include <string_view>

// Sets up a headless director with one running scene, which every input then shares. An input is
// parsed into a dictionary, made into a particle system, stepped and drawn in that scene, and then
// removed so that the next input starts with an empty scene.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::headlessDirector();
    engine::Director::getInstance().runWithScene(engine::Scene::create());
    engine::Director::getInstance().renderFrame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::ValueMap dict = engine::FileUtils::getValueMapFromData(text, "fuzz");
    engine::ParticleSystemQuad* system = engine::ParticleSystemQuad::createWithDictionary(dict, "");
    // Even an unreadable file, which gives an empty dictionary, has to produce a system.
    if (!system) std::abort();
    engine::Director& director = engine::Director::getInstance();
    director.getRunningScene()->addChild(system);
    for (int frame = 0; frame < 8; ++frame) {
        system->update(1.f / 60.f);
        // The live count must stay between zero and the system's own total after every step.
        if (system->getParticleCount() < 0 || system->getParticleCount() > system->getTotalParticles()) std::abort();
    }
    director.renderFrame();
    system->removeFromParentAndCleanup(true);
    // Releases what this input left in the pool, so that memory does not build up over a long run.
    engine::AutoreleasePool::drain();
    return 0;
}
