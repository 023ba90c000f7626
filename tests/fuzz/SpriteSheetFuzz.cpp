// SPDX-License-Identifier: MIT
// Any bytes as a sprite-sheet plist beside a real sheet image: frames that draw, or a refusal.
#include "FuzzSupport.h"

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"

#include <cstdlib>

// Feeds each input to the sprite frame cache as the description of one fixed image, and draws the
// frames that come out. The image is copied to the scratch folder once, and only the plist beside
// it is rewritten for each input. The search path points at that folder, so the bare name
// sheet.plist finds the file. The cache and the scene outlive an input, so both are emptied before
// the next one.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::headlessDirector();
    std::filesystem::copy_file(std::filesystem::path(HAULIX_FUZZ_SEED_DIR) / "sheet.png", fuzz::scratch() / "sheet.png",
                               std::filesystem::copy_options::overwrite_existing);
    engine::FileUtils::getInstance().setSearchPaths({fuzz::scratch().string()});
    engine::Director::getInstance().runWithScene(engine::Scene::create());
    engine::Director::getInstance().renderFrame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::writeFile(fuzz::scratch() / "sheet.plist", data, size);
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    // Frames left from an earlier input would otherwise look like frames added by a refused sheet.
    frames.removeSpriteFrames();
    const bool loaded = frames.addSpriteFramesWithFile("sheet.plist");
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    // Only frames with these names are looked up and drawn. An input that uses other names still
    // exercises the loading.
    for (const char* name : {"puff_01.png", "puff_02.png", "flag.png", "banner.png", "leaf.png"}) {
        engine::SpriteFrame* frame = frames.getSpriteFrameByName(name);
        if (!frame) continue;
        if (!loaded) std::abort();  // a refused sheet must add nothing
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame);
        if (!sprite) std::abort();
        sprite->setPosition({40.f, 40.f});
        scene->addChild(sprite);
    }
    engine::Director::getInstance().renderFrame();
    scene->removeAllChildrenWithCleanup(true);
    frames.removeSpriteFrames();
    engine::AutoreleasePool::drain();
    return 0;
}
