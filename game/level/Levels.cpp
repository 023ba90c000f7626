// SPDX-License-Identifier: MIT
#include "game/level/Levels.h"

#include "engine/render/Texture.h"
#include "engine/storage/UserDefault.h"
#include "game/courses/Course.h"
#include "game/records/BestRunFile.h"
#include "game/records/BestRuns.h"
#include "game/ghost/Ghost.h"
#include "game/level/LevelScene.h"

#include <algorithm>

namespace {

// Every level scene: the pattern over its entry's records and course.
class TableLevel : public LevelScene {
public:
    static LevelScene* create(const LevelEntry& entry, engine::PhysicsWorld* world) {
        return initialised(new TableLevel(entry), world);
    }

protected:
    explicit TableLevel(const LevelEntry& entry) : LevelScene(entry.level), entry_(entry) {}
    OwnedCourse createCourse() override {
        if (!entry_.cargo) return nullptr;
        return Course::create(entry_.course, entry_.truck, *entry_.cargo);
    }

private:
    const LevelEntry& entry_;
};

}  // namespace

std::vector<std::string> levelPictures(int level) {
    const LevelEntry& entry = levelEntry(level);
    const LevelData& data = entry.level;
    std::vector<std::string> names = {data.backdrop};
    if (!data.hills.empty()) names.push_back(data.hills);
    const course::CourseData& ground = entry.course;
    for (const auto& piece : ground.pieces)
        if (!piece.made) names.push_back(piece.image);
    for (const auto& decoration : ground.decorations) names.push_back(decoration.image);
    for (const auto& sign : ground.signs) names.push_back(sign.image);
    return names;
}

AssetList courseAssets(const LevelEntry& entry) {
    AssetList files;
    LevelScene::listFiles(entry.level, files);
    if (entry.cargo) Course::listFiles(entry.course, entry.truck, *entry.cargo, files);
    return files;
}

namespace {

// Every picture decoding a level ahead takes.
std::vector<std::string> aheadPictures(int level) {
    std::vector<std::string> names = levelPictures(level);
    // The truck's, the loads' and the hazards' pictures too: the cache may have let them go
    // for the big ones since they were last drawn.
    for (const std::string& name : courseAssets(levelEntry(level)).files)
        if (name.ends_with(".png")) names.push_back(name);
    return names;
}
}  // namespace

void preloadLevelPictures(int level) { engine::TextureCache::getInstance().preload(aheadPictures(level)); }

engine::Scene* createBareLevelScene(int level) {
    preloadLevelPictures(level);
    const LevelEntry& entry = levelEntry(level);
    return wrapLevelScene(entry.level.level,
                          [&entry](engine::PhysicsWorld* world) { return TableLevel::create(entry, world); });
}

engine::Scene* createWatchScene(int level, BestRun run) {
    engine::Scene* scene = createBareLevelScene(level);
    if (LevelScene* layer = LevelScene::fromScene(scene)) layer->playBack(std::move(run));
    return scene;
}

engine::Scene* createLevelScene(int level) {
    engine::Scene* scene = createBareLevelScene(level);
    LevelScene* layer = LevelScene::fromScene(scene);
    engine::UserDefault& store = engine::UserDefault::getInstance();
    if (layer && store.getBoolForKey(BestRuns::kGhostShown, BestRuns::kGhostShownDefault)) {
        if (auto run = BestRunFile::load(store, layer->levelData().records))
            layer->addGhost(Ghost::build(
                *run, [level] { return createBareLevelScene(level); }, scene));
    }
    return scene;
}

AssetList levelAssets(int level) {
    const LevelEntry& entry = levelEntry(level);
    AssetList out = courseAssets(entry);
    // A won level decodes the next one's pictures while its result shows; held from start-up
    // they would take memory through the whole level.
    if (const int next = nextLevel(entry.level.level))
        for (const std::string& picture : aheadPictures(next)) out.laterFile(picture);
    return out;
}
