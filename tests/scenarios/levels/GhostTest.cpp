// SPDX-License-Identifier: MIT
// The ghost of a best run: a second simulation of the course beside the player's, fed the stored
// track. It reaches the stored result to the second, stays out of the player's world and plays
// no sound; a level without a best run, or with the ghost switched off, has none.
#include "support/GameFixture.h"

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuFocus.h"
#include "engine/ui/MenuItem.h"
#include "game/records/BestRunFile.h"
#include "game/records/BestRuns.h"
#include "game/input/Controls.h"
#include "game/ghost/Ghost.h"
#include "game/level/LevelScene.h"
#include "game/level/Levels.h"
#include "game/screens/Pause.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

using namespace engine;

namespace {

struct Played {
    int seconds = 0, loads = 0, fallen = 0;
    LevelScene::Result result = LevelScene::Result::None;
};

}  // namespace

class GhostTest : public GameFixture {
protected:
    static InputScript script(int level) {
        std::string error;
        auto s = InputScript::load(std::string(HAULIX_REPLAY_DIR) + "/level" + std::to_string(level) + ".txt", error);
        EXPECT_TRUE(s) << error;
        return s ? *s : InputScript{};
    }
    static LevelScene* start(Scene* scene) {
        Director::getInstance().runWithScene(scene);
        return LevelScene::fromScene(Director::getInstance().getRunningScene());
    }
    // Drives the running level by `track` (none: the player keeps off the pedals) to a result.
    static Played drive(LevelScene* level, const InputScript* track, const std::function<bool()>& done) {
        const std::uint64_t first = frame();
        updateUntil(60 * 60 * 5, [&] {
            const Pedals p = track ? track->pedalsAt(frame() - first) : Pedals{};
            level->getControls()->setPedals(p.accelerate, p.reverse);
            return done();
        });
        return {level->elapsedSeconds, level->levelData().loadCount - level->fallenLoads, level->fallenLoads,
                level->result()};
    }
};

class GhostOnLevel : public GhostTest, public ::testing::WithParamInterface<int> {};

// Levels whose hazards go off under whatever truck reaches them: charges, bulbs, fifty oranges.
INSTANTIATE_TEST_SUITE_P(Hazards, GhostOnLevel, ::testing::Values(3, 4, 8, 10),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

TEST_P(GhostOnLevel, TheGhostDrivesToTheStoredResultAndTouchesNothingOfThePlayers) {
    const int number = GetParam();
    const InputScript track = script(number);
    LevelScene* alone = start(createBareLevelScene(number));
    const Played stored = drive(alone, &track, [&] { return alone->result() != LevelScene::Result::None; });
    ASSERT_EQ(stored.result, LevelScene::Result::Won);
    ASSERT_TRUE(BestRunFile::save(settings(), BestRun{levelData(number).records, stored.seconds, stored.loads, track}));
    // Slower than the ghost: a win the ghost recorded would replace it.
    settings().setIntegerForKey(BestRuns::bestTimeKey(levelData(number).records), 999);

    // The player stands at the crane while the ghost drives the course to its end.
    struct Idle {
        Vec2 chassis;
        std::size_t bodies = 0;
        std::size_t plays = 0;
        int fallen = 0;
        std::uint64_t frames = 0;
    };
    auto stand = [&](bool ghostShown, std::uint64_t frames, LevelScene** ghostOut) {
        Director::getInstance().reset();
        settings().setBoolForKey(BestRuns::kGhostShown, ghostShown);
        const std::size_t eventsBefore = audio().events().size();
        LevelScene* player = start(createLevelScene(number));
        LevelScene* ghost = player->getGhost() ? player->getGhost()->level() : nullptr;
        if (ghostOut) *ghostOut = ghost;
        const std::uint64_t first = frame();
        drive(player, nullptr, [&] {
            return frames ? frame() - first >= frames : !ghost || ghost->result() != LevelScene::Result::None;
        });
        Idle idle{player->getCourse()->truckChassis()->getPosition(),
                  Director::getInstance().getRunningScene()->getPhysicsWorld()->getBodies().size(), 0,
                  player->fallenLoads, frame() - first};
        for (std::size_t i = eventsBefore; i < audio().events().size(); ++i)
            if (audio().events()[i].kind == RecordingAudioBackend::Kind::Play) ++idle.plays;
        return idle;
    };
    LevelScene* ghost = nullptr;
    const Idle withGhost = stand(true, 0, &ghost);
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->result(), LevelScene::Result::Won);
    EXPECT_EQ(ghost->elapsedSeconds, stored.seconds);
    EXPECT_EQ(ghost->fallenLoads, stored.fallen);
    EXPECT_TRUE(ghost->playbackMismatch().empty()) << ghost->playbackMismatch();
    EXPECT_EQ(BestRuns::stored(settings(), levelData(number).records).seconds, 999)
        << "the ghost's win is not the player's";
    // Its world steps a frame ahead of the player's, so it is done a frame before its clock says.
    EXPECT_EQ(withGhost.frames + 1, static_cast<std::uint64_t>(ghost->elapsedSeconds) * 60);

    // The same wait without a ghost: the player's truck, world, loads and sounds are the same.
    LevelScene* none = nullptr;
    const Idle without = stand(false, withGhost.frames, &none);
    EXPECT_EQ(none, nullptr) << "switched off, no ghost is built";
    EXPECT_EQ(withGhost.chassis, without.chassis);
    EXPECT_EQ(withGhost.bodies, without.bodies);
    EXPECT_EQ(withGhost.fallen, without.fallen);
    EXPECT_EQ(withGhost.plays, without.plays) << "the ghost made a sound";
}

TEST_F(GhostTest, ADamagedBestRunLeavesTheLevelWithoutAGhost) {
    std::ofstream(BestRunFile::path(settings(), "2")) << "# haulix best run 1\n# level 2 won 30 s 4 loads\n0 acc";
    LevelScene* level = start(createLevelScene(2));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getGhost(), nullptr);
    stepFrames(120);
    EXPECT_EQ(level->elapsedSeconds, 2);
}

TEST_F(GhostTest, ThePauseMenuSwitchesTheGhostAndKeepsTheChoice) {
    ASSERT_TRUE(BestRunFile::save(settings(), BestRun{"2", 36, 4, script(2)}));
    settings().setIntegerForKey("sessionTime", 5);
    LevelScene* level = start(createLevelScene(2));
    ASSERT_NE(level->getGhost(), nullptr);
    EXPECT_EQ(settings().getIntegerForKey("sessionTime"), 6) << "the ghost's build counts no start";
    stepFrames(200);
    // The ghost is drawn under the player's loads and truck, never over them.
    const std::vector<Node*>& drawn = level->getCourse()->layer()->getChildren();
    const auto at = [&](Node* n) { return std::find(drawn.begin(), drawn.end(), n) - drawn.begin(); };
    const auto ghostAt = at(level->getGhost()->view());
    ASSERT_LT(ghostAt, static_cast<long>(drawn.size()));
    int loads = 0;
    for (Node* n : drawn) {
        if (n->getTag() != 10) continue;
        EXPECT_LT(ghostAt, at(n)) << "a load under the ghost";
        ++loads;
    }
    EXPECT_GT(loads, 0);
    EXPECT_LT(ghostAt, at(level->getCourse()->truckChassis()));
    Pause::pauseGame(nullptr);
    stepFrames(40);
    auto* pause = static_cast<Pause*>(findByTag(Director::getInstance().getRunningScene(), Pause::kTag));
    ASSERT_NE(pause, nullptr);
    ASSERT_NE(pause->ghostMenu, nullptr);
    if (const char* dir = std::getenv("HAULIX_SCREENSHOT_DIR")) screenshot(std::string(dir) + "/pause-ghost.png");
    // Pressed where the player sees it.
    auto press = [&] {
        Node* item = pause->ghostMenu->getChildren().front();
        const Rect box = item->getBoundingBox();
        const Vec2 centre = item->getParent()->getNodeToWorldTransform().apply(Vec2(box.getMidX(), box.getMidY()));
        tap(centre);
    };
    press();
    EXPECT_FALSE(settings().getBoolForKey(BestRuns::kGhostShown, true));
    EXPECT_FALSE(level->getGhost()->view()->isVisible());
    press();
    EXPECT_TRUE(settings().getBoolForKey(BestRuns::kGhostShown, false));
    EXPECT_TRUE(level->getGhost()->view()->isVisible());
    press();
    // By keys too: the switch is on the walk above the row, and keeps the focus when rebuilt.
    auto& keys = Director::getInstance().getEventDispatcher();
    keys.keyDown(SDLK_UP);
    ASSERT_EQ(pause->focus->getFocused(), pause->ghostMenu->getChildren().front());
    keys.keyDown(SDLK_RETURN);
    EXPECT_TRUE(settings().getBoolForKey(BestRuns::kGhostShown, false));
    EXPECT_EQ(pause->focus->getFocused(), pause->ghostMenu->getChildren().front());
    keys.keyDown(SDLK_RETURN);
    // Off survives to the next start: no ghost is built then.
    Director::getInstance().reset();
    EXPECT_EQ(start(createLevelScene(2))->getGhost(), nullptr);
}
