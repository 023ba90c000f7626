// SPDX-License-Identifier: MIT
#pragma once
// The play screen pattern shared by every level: backdrop, hills, course, distance read-out,
// pedals, gauge, cargo counter and pause button; the frame step, the one-second clock that decides
// success and loss and fires the timed hazards, and the contact rule that counts lost loads.
// Everything that differs between levels comes from its LevelData record and its course.

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "game/records/BestRunFile.h"
#include "game/records/BestRuns.h"
#include "game/level/LevelCourse.h"
#include "game/level/LevelData.h"
#include "game/hud/LoadingHint.h"
#include "game/shapes/AssetList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace engine {
class Label;
class Menu;
class PhysicsContact;
class PhysicsWorld;
class Sprite;
}

class Controls;
class GameProgress;
class LevelGhost;
class RuningHills;
class SwitchBoard;

class LevelScene;

// The screens a level shows over itself: the pause button and its menu, and the result screen.
// They lead on to other scenes (home, this level again, the next one), so they are installed
// from above once at start-up rather than known here; a level without them shows neither.
struct LevelScreens {
    // Adds the pause button to the level; places it in the visible part.
    engine::Menu* (*addPauseControl)(engine::Node* level) = nullptr;
    void (*placePauseControl)(engine::Menu* button, const engine::Rect& visible) = nullptr;
    // Lays the result over `running`, the level's running scene: code 1 won, 2 lost.
    void (*resultOver)(engine::Scene* running, LevelScene& level, int code, int loads) = nullptr;
    // The files they load.
    void (*files)(AssetList& out) = nullptr;
};

class LevelScene : public engine::Layer {
public:
    static void installScreens(const LevelScreens& screens);
    static const LevelScreens& screens();

    enum class Result { None, Won, Lost };

    ~LevelScene() override;

    // Every file the scene itself loads for `data`; the course adds its own.
    static void listFiles(const LevelData& data, AssetList& out);
    // Whether the course and its truck were built whole and the level's sounds load. A run that
    // was not decides nothing: no result, no unlock.
    bool isBuilt() const { return soundsLoaded_ && course && course->isComplete(); }

    virtual bool initWithPhysicsWorld(engine::PhysicsWorld* world);
    void update(float dt) override;
    // The read-outs, pedals and pause button follow the visible part of the window; the course
    // and its camera keep their own sizes.
    void onVisibleRectChanged(const engine::Rect& visible) override;
    virtual void Timer(float dt);
    virtual void updateTruckSmoke(float dt);
    virtual void addLoadOnTruck(float dt);
    // The contact-begin rule; always answers true.
    bool onContactBegin(engine::PhysicsContact& contact);

    // The level layer of a level scene, or nullptr.
    static LevelScene* fromScene(engine::Scene* scene);

    const LevelData& levelData() const { return data_; }
    Result result() const { return result_; }
    // The pedal flags the last frame step read from the controls (before a pending loss
    // overrides them): what an input recording writes.
    bool usedAccelerate() const { return usedAccelerate_; }
    bool usedReverse() const { return usedReverse_; }
    Controls* getControls() const { return controls; }
    LevelCourse* getCourse() const { return course.get(); }
    engine::Label* getDistanceLabel() const { return distanceLabel; }
    GameProgress* getProgress() const { return progress.get(); }
    SwitchBoard* getSwitchBoard() const { return switchBoard.get(); }
    RuningHills* getHills() const { return hills; }
    const LoadingHint& getLoadingHint() const { return loadingHint_; }
    // Whether a whole best run of the level is stored (and the level keeps records at all).
    bool hasStoredBestRun() const;
    // False once a win's records or unlock could not be written to the disk.
    bool progressSaved() const { return progressSaved_; }
    // What the win changed in the level's records; empty before a win.
    const std::optional<BestRuns::Outcome>& bestOutcome() const { return bestOutcome_; }

    // Drives the level by a stored best run from its first frame, the pedals locked against the
    // player; the win records nothing. Call before the first frame.
    void playBack(BestRun run);
    bool isPlayingBack() const { return playback_.has_value(); }
    // After a played-back run's result: "" when it ended as stored, else what went differently,
    // as the log says it and as the result screen tells the player.
    const std::string& playbackMismatch() const { return playbackMismatch_; }
    const std::string& playbackMismatchLine() const { return playbackMismatchLine_; }
    // This level becomes the ghost of `run`: it drives itself by the track, shows no result and
    // records nothing.
    void becomeGhost(const BestRun& run);
    bool isGhost() const { return isGhost_; }
    // The ghost of the level's best run, driving beside the player; its view joins the course.
    void addGhost(std::unique_ptr<LevelGhost> ghost);
    LevelGhost* getGhost() const { return ghost_.get(); }
    // Shows or hides the ghost's truck (it drives on either way).
    void setGhostShown(bool shown);
    // The pedals used on every frame so far, one entry per change.
    const InputScript& track() const { return track_; }

    Controls* controls = nullptr;
    OwnedCourse course;
    std::unique_ptr<SwitchBoard> switchBoard;
    RuningHills* hills = nullptr;
    engine::Sprite* backdrop = nullptr;
    std::unique_ptr<GameProgress> progress;
    int fallenLoads = 0;
    int elapsedSeconds = 0;
    int bulbSecond = 10000;
    engine::Label* distanceLabel = nullptr;
    engine::Menu* pauseMenu = nullptr;
    bool lossPending = false;
    int lossSecond = 10000;
    int tntSecond = 10000;

protected:
    explicit LevelScene(const LevelData& data);
    LoadingHint loadingHint_;
    // The level's course, built and not yet added anywhere.
    virtual OwnedCourse createCourse() = 0;

    // The end of every level class's createWithPhysicsWorld: initialises a freshly allocated
    // level and hands it back autoreleased, or deletes it and answers null.
    template <class L>
    static L* initialised(L* level, engine::PhysicsWorld* world);

private:
    void showResult(int code, int loads);
    // The pedals and the dials sink under the road and what stands on it (see layout::Headroom).
    void keepControlsUnderTheRoad();

    const LevelData& data_;
    engine::PhysicsWorld* world_ = nullptr;
    Result result_ = Result::None;
    bool usedAccelerate_ = false;
    bool usedReverse_ = false;
    std::optional<BestRuns::Outcome> bestOutcome_;
    bool progressSaved_ = true;
    std::uint64_t frame_ = 0;  // frame steps run since the level started
    InputScript track_;
    std::optional<BestRun> playback_;
    std::string playbackMismatch_;
    std::string playbackMismatchLine_;
    bool isGhost_ = false;
    std::unique_ptr<LevelGhost> ghost_;

private:
    bool reportedUnbuilt_ = false;
    bool soundsLoaded_ = true;
};

// A new physics scene with gravity (0, -100), the level layer `create` builds in its world, and
// the scene tag N + 7.
engine::Scene* wrapLevelScene(int level, const std::function<LevelScene*(engine::PhysicsWorld*)>& create);

template <class L>
L* LevelScene::initialised(L* level, engine::PhysicsWorld* world) {
    if (level->initWithPhysicsWorld(world)) {
        level->autorelease();
        return level;
    }
    delete level;
    return nullptr;
}
