// SPDX-License-Identifier: MIT
#include "game/screens/LevelScreens.h"

#include "engine/core/Scene.h"
#include "game/level/LevelScene.h"
#include "game/level/Levels.h"
#include "game/screens/GameOver.h"
#include "game/screens/Pause.h"

namespace {

void showResult(engine::Scene* running, LevelScene& level, int code, int loads) {
    // A pause menu still sliding in would pause the director under the result and freeze it half
    // way in: the result takes its place.
    Pause::closeMenu(running);
    GameOver* screen = GameOver::show(code, level.elapsedSeconds, loads);
    if (level.getCourse() && level.getCourse()->settings())
        screen->addRecords(level.levelData().level, level.bestOutcome(), level.hasStoredBestRun(),
                           level.isPlayingBack(), level.playbackMismatchLine());
    if (!level.progressSaved()) screen->addUnsavedWarning();
    running->addChild(screen);
    // "Next" then finds the next course's pictures decoded; a replay keeps this level's.
    if (const int next = nextLevel(level.levelData().level); code == GameOver::kCompleted && next)
        preloadLevelPictures(next);
}

void listFiles(AssetList& out) {
    Pause::listFiles(out);
    GameOver::listFiles(out);
}

}  // namespace

void installLevelScreens() {
    LevelScene::installScreens({&Pause::addPauseButton, &Pause::placePauseButton, &showResult, &listFiles});
}
