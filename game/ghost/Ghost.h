// SPDX-License-Identifier: MIT
#pragma once
// The ghost of a level's best run: a second simulation of the same course, built apart from the
// player's (its own physics world, a scratch settings store with the sound off, never shown by
// the director) and driven frame for frame by the stored pedal track. The player's world holds
// none of its bodies, so it can touch nothing there, and its cargo counts for nothing; only its
// truck is drawn, translucent, in the player's course.

#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "game/level/LevelGhost.h"
#include "game/records/BestRunFile.h"

#include <functional>
#include <memory>

namespace engine {
class Node;
class Scene;
class UserDefault;
}

class LevelScene;

class Ghost : public LevelGhost {
public:
    // Opacity of the ghost's truck (of 255).
    static constexpr int kOpacity = 110;

    // The ghost of `run`, stepped with `beside` (the player's level scene); nullptr when the
    // level cannot be built.
    // `makeLevel` builds the bare level scene the ghost drives in.
    static std::unique_ptr<Ghost> build(const BestRun& run, const std::function<engine::Scene*()>& makeLevel,
                                        engine::Scene* beside);
    ~Ghost() override;
    Ghost(const Ghost&) = delete;
    Ghost& operator=(const Ghost&) = delete;

    // The ghost's own level, driving itself.
    LevelScene* level() const override { return level_; }
    // Draws the ghost's truck; it belongs in the player's course layer, whose space the
    // ghost's course shares.
    engine::Node* view() const override { return view_.get(); }

private:
    Ghost() = default;

    // Declared first: the ghost's objects keep pointers to it until they go.
    std::unique_ptr<engine::UserDefault> settings_;
    // Its nodes' steps and actions.
    engine::Director::Timeline timeline_;
    engine::Scene* beside_ = nullptr;
    engine::RefPtr<engine::Scene> scene_;
    LevelScene* level_ = nullptr;
    engine::RefPtr<engine::Node> view_;
};
