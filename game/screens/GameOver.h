// SPDX-License-Identifier: MIT
#pragma once
// The result screen laid over a finished level: "Completed" or "Game Over", the loads received or
// fallen, the run time, and Home with Next (after a success) or Replay (after a loss). Layer tag 1;
// it must be a direct child of the level scene, whose tag names the level.

#include "engine/core/Layer.h"
#include "game/shapes/AssetList.h"
#include "game/records/BestRuns.h"

#include <optional>
#include <string>

namespace engine {
class Label;
class Menu;
class MenuFocus;
class Ref;
class Scene;
class Sprite;
class UserDefault;
}

class GameOver : public engine::Layer {
public:
    // The result screen's backdrop, font and buttons.
    static void listFiles(AssetList& out);
    static constexpr int kTag = 1;
    static constexpr int kCompleted = 1;
    static constexpr int kLost = 2;

    // `seconds` are ticks of the level clock; `loads` received (code 1) or lost (code 2).
    static GameOver* show(int code, int seconds, int loads);
    // "%d :%i :%d" of hours, minutes and seconds; below 2 s all three are 0.
    static std::string formatRunTime(int seconds);

    ~GameOver() override;
    virtual bool init(int code, int seconds, int loads);
    // Drawn for the design area: fitted into the visible part, its backdrop over all of it.
    void onVisibleRectChanged(const engine::Rect& visible) override;

    void goHome(engine::Ref* item);
    void nextLevel(engine::Ref* item);
    void replay(engine::Ref* item);
    // Plays the level's stored best run, the pedals locked.
    void watchBestRun(engine::Ref* item);

    // The level's records under the run time, added once after init: the medal this win earned,
    // the best time, "New best" with a short burst, Watch when a best run is stored, and, for a
    // run played back, whether it still ends as it did (`mismatchLine`, "" when it does).
    void addRecords(int level, const std::optional<BestRuns::Outcome>& outcome, bool bestRunStored, bool playedBack,
                    const std::string& mismatchLine);
    // "Progress could not be saved", under the records: the win is shown but the disk did not
    // take it (full, read-only, gone).
    void addUnsavedWarning();

    engine::Node* newBestBurst = nullptr;
    engine::Label* unsavedLabel = nullptr;
    engine::Label* bestLabel = nullptr;

    engine::UserDefault* settings = nullptr;
    // "isSoundEnable" as read when built; the screen itself plays nothing.
    bool soundEnabled = false;
    bool won = false;  // the run this screen shows ended in a win
    engine::Size winSize;
    engine::Menu* menu = nullptr;
    engine::MenuFocus* focus = nullptr;
    engine::Label* titleLabel = nullptr;
    engine::Label* detailLabel = nullptr;
    engine::Label* timeLabel = nullptr;
    engine::Sprite* background = nullptr;

protected:
    template <class T, class... Args>
    friend T* engine::createAutoreleased(Args&&... args);
    GameOver() = default;

private:
    // Adds the rating popup to the scene just pushed when the time has come.
    void ratingCheck(engine::Scene* scene);
};
