// SPDX-License-Identifier: MIT
// The start-up check's list of a level's files is what the level really opens: each level is
// played by its winning script with every file lookup, body lookup and sound recorded, and nothing
// it asks for may be missing from levelAssets(). A loader that gains a file without listing it
// fails here instead of slipping past the check.
#include "support/GameFixture.h"

#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Texture.h"
#include "game/input/Controls.h"
#include "game/records/InputScript.h"
#include "game/level/LevelScene.h"
#include "game/level/Levels.h"
#include "game/shapes/PhysicsShapeCache.h"
#include "game/shell/AssetCheck.h"

#include <filesystem>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

class LevelAssetsTest : public GameFixture, public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override {
        engine::FileUtils::getInstance().setLookupObserver(nullptr);
        PhysicsShapeCache::getInstance()->lookupObserver = nullptr;
        GameFixture::TearDown();
    }
};

TEST_P(LevelAssetsTest, EveryFileTheLevelOpensIsListed) {
    const int number = GetParam();
    std::string error;
    const auto script =
        InputScript::load(std::string(HAULIX_REPLAY_DIR) + "/level" + std::to_string(number) + ".txt", error);
    ASSERT_TRUE(script) << error;

    const std::string root = fs::path(assetDir()).lexically_normal().string() + "/";
    std::set<std::string> files, bodies;
    // Cached pictures are not looked up again, so each level starts with none.
    engine::TextureCache::getInstance().removeAllTextures();
    engine::FileUtils::getInstance().setLookupObserver([&](const std::string& name) {
        const std::string normal = fs::path(name).lexically_normal().string();
        files.insert(normal.rfind(root, 0) == 0 ? normal.substr(root.size()) : normal);
    });
    PhysicsShapeCache::getInstance()->lookupObserver = [&](const std::string& name) { bodies.insert(name); };

    engine::Director::getInstance().runWithScene(createLevelScene(number));
    LevelScene* level = LevelScene::fromScene(engine::Director::getInstance().getRunningScene());
    ASSERT_NE(level, nullptr);
    // Played to its result where the script still reaches one; the hazards on the way go off.
    const bool finished = driveToResult(level, *script, 60 * 60 * 3);
    // The result screen slides in and loads its own pictures.
    if (finished) stepFrames(60);
    for (const auto& event : audio().events())
        if (!event.file.empty()) files.insert(event.file);

    AssetList listed = levelAssets(number);
    // Particle systems and sprite sheets name their pictures inside; the check reads them there.
    for (const std::string& file : AssetList(listed).files)
        if (fs::path(file).extension() == ".plist")
            for (const std::string& picture : picturesNamedBy(file)) listed.file(picture);
    std::ostringstream unlisted;
    for (const std::string& file : files)
        if (!listed.hasFile(file)) unlisted << "\n  file " << file;
    for (const std::string& body : bodies)
        if (!listed.hasBody(body)) unlisted << "\n  body " << body;
    EXPECT_TRUE(unlisted.str().empty()) << "level " << number << " opens what its list lacks:" << unlisted.str();
    // The recording saw the level's own files, so an empty record cannot pass for a clean one.
    EXPECT_TRUE(files.count(levelData(number).backdrop)) << "the lookups were not recorded";
    EXPECT_FALSE(bodies.empty());
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelAssetsTest, ::testing::Range(1, levelCount() + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

// The check decodes the next level's pictures to prove them readable but keeps only the level's
// own: held from start-up, the next course would take memory through the whole level.
TEST_F(GameFixture, StartUpCheckKeepsOnlyTheLevelsOwnPictures) {
    engine::TextureCache& cache = engine::TextureCache::getInstance();
    cache.removeAllTextures();
    ASSERT_EQ(findAssetProblem(levelAssets(1)), "");
    for (const std::string& own : levelPictures(1)) EXPECT_TRUE(cache.contains(own)) << own;
    // Each course has pictures of its own.
    const std::vector<std::string> ownPictures = levelPictures(1);
    int nextOnly = 0;
    for (const std::string& next : levelPictures(2)) {
        if (std::find(ownPictures.begin(), ownPictures.end(), next) != ownPictures.end()) continue;
        ++nextOnly;
        EXPECT_TRUE(levelAssets(1).hasFile(next)) << next << " is not checked";
        EXPECT_FALSE(cache.contains(next)) << next;
    }
    EXPECT_GT(nextOnly, 0);
}
