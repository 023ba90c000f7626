#include "game/level/Levels.h"

#include "engine/render/Texture.h"
#include "game/courses/CourseData.h"
#include "game/courses/Level1Ground.h"
#include "game/courses/Level2Ground.h"
#include "game/courses/Level3Ground.h"
#include "game/courses/Level4Ground.h"
#include "game/courses/Level5Ground.h"
#include "game/courses/Level6Ground.h"
#include "game/courses/Level7Ground.h"
#include "game/courses/Level8Ground.h"
#include "game/courses/Level9Ground.h"
#include "game/courses/Level10Ground.h"
#include "engine/storage/UserDefault.h"
#include "game/level/BestRunFile.h"
#include "game/level/BestRuns.h"
#include "game/level/Ghost.h"
#include "game/level/Level1.h"
#include "game/level/Level10.h"
#include "game/level/Level2.h"
#include "game/level/Level3.h"
#include "game/level/Level4.h"
#include "game/level/Level5.h"
#include "game/level/Level6.h"
#include "game/level/Level7.h"
#include "game/level/Level8.h"
#include "game/level/Level9.h"
#include "game/level/LevelData.h"
#include "game/level/LevelScene.h"

#include <algorithm>

std::vector<std::string> levelPictures(int level) {
    level = std::clamp(level, 1, 10);
    const LevelData& data = levelData(level);
    std::vector<std::string> names = {data.backdrop};
    if (!data.hills.empty()) names.push_back(data.hills);
    const course::CourseData& ground = course::courseData(level);
    for (const auto& piece : ground.pieces) names.push_back(piece.image);
    for (const auto& decoration : ground.decorations) names.push_back(decoration.image);
    for (const auto& sign : ground.signs) names.push_back(sign.image);
    return names;
}

void preloadLevelPictures(int level) { engine::TextureCache::getInstance().preload(levelPictures(level)); }

engine::Scene* createBareLevelScene(int level) {
    preloadLevelPictures(level);
    switch (level) {
    case 2: return Level2::createScene();
    case 3: return Level3::createScene();
    case 4: return Level4::createScene();
    case 5: return Level5::createScene();
    case 6: return Level6::createScene();
    case 7: return Level7::createScene();
    case 8: return Level8::createScene();
    case 9: return Level9::createScene();
    case 10: return Level10::createScene();
    default: return level > 10 ? Level10::createScene() : Level1::createScene();
    }
}

engine::Scene* createLevelScene(int level) {
    engine::Scene* scene = createBareLevelScene(level);
    LevelScene* layer = LevelScene::fromScene(scene);
    engine::UserDefault& store = engine::UserDefault::getInstance();
    if (layer && store.getBoolForKey(BestRuns::kGhostShown, BestRuns::kGhostShownDefault)) {
        if (auto run = BestRunFile::load(store, layer->levelData().level))
            layer->addGhost(Ghost::build(*run, scene));
    }
    return scene;
}

int levelFromSceneTag(int tag) { return tag >= 8 && tag <= 17 ? tag - 7 : 0; }

AssetList levelAssets(int level) {
    level = level < 1 ? 1 : (level > 10 ? 10 : level);
    AssetList out;
    LevelScene::listFiles(levelData(level), out);
    const course::CourseData& data = course::courseData(level);
    // Each level scene builds the ground class of its own number.
    switch (level) {
    case 2: Level2Ground::listFiles(data, out); break;
    case 3: Level3Ground::listFiles(data, out); break;
    case 4: Level4Ground::listFiles(data, out); break;
    case 5: Level5Ground::listFiles(data, out); break;
    case 6: Level6Ground::listFiles(data, out); break;
    case 7: Level7Ground::listFiles(data, out); break;
    case 8: Level8Ground::listFiles(data, out); break;
    case 9: Level9Ground::listFiles(data, out); break;
    case 10: Level10Ground::listFiles(data, out); break;
    default: Level1Ground::listFiles(data, out); break;
    }
    // A won level decodes the next one's pictures while its result shows.
    if (level < 10)
        for (const std::string& picture : levelPictures(level + 1)) out.file(picture);
    return out;
}
