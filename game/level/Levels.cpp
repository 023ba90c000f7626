#include "game/level/Levels.h"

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
#include "game/level/LevelScene.h"

engine::Scene* createBareLevelScene(int level) {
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
