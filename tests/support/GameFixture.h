// SPDX-License-Identifier: MIT
#pragma once
// The headless game: the director on fixed frames with the generated assets, the recording
// audio backend, a recording host and a fresh data directory per test. A test that uses it adds
// GameFixture.cpp to its SOURCES and links haulix_game.

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
class PhysicsWorld;
class Scene;
class UserDefault;
}  // namespace engine
class Controls;
class InputScript;
class LevelScene;
class RecordingHost;

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A running scene with a physics world (gravity (0, -100)) and one layer for the world's
    // bodies, as a level holds its course. Replaces any scene started before.
    engine::Node* startPhysicsScene();
    // A running scene without physics, for screens.
    engine::Scene* startScene();
    engine::Scene* scene() const { return scene_; }
    // A pair of pedals on the running scene, in front of what is on it.
    static Controls* addControls();
    engine::PhysicsWorld* world() const;
    engine::Node* layer() const { return layer_; }

    // One logic frame each (scheduler, physics, release pool), as the game runs them.
    static void stepFrames(int frames);
    // Steps until `condition` holds (checked before every frame); true when it did within
    // `maxFrames` frames.
    static bool updateUntil(int maxFrames, const std::function<bool()>& condition);
    static std::uint64_t frame();
    // Plays `level` with `script`'s pedals, frames counted as the program counts them, until it
    // has a result; true when it had one within `maxFrames` frames.
    static bool driveToResult(LevelScene* level, const InputScript& script, int maxFrames);

    // Touch 0 at a design point.
    static void touchBegan(engine::Vec2 at);
    static void touchEnded(engine::Vec2 at);
    // Press, one frame held, release, one frame.
    static void tap(engine::Vec2 at);

    // Depth-first, children in draw order; nullptr / empty when none.
    static engine::Node* findByTag(engine::Node* root, int tag);
    static std::vector<engine::Node*> allWithTag(engine::Node* root, int tag);

    engine::RecordingAudioBackend& audio() const { return *audio_; }
    RecordingHost& host() const { return *host_; }
    // The shared store, opened on this test's data directory.
    static engine::UserDefault& settings();
    // Sound off or on as the stored setting every game object reads when it is built.
    static void setSoundEnabled(bool on);

    // Ends a view a test made in a window shape of its own and leaves the director the design's
    // frame, as the next test expects it.
    static void dropView();
    // Renders the running scene on a software view of the given frame size and saves a PNG.
    static bool screenshot(const std::string& pngPath, int frameWidth = 960, int frameHeight = 640);

    // The content scale factor the game picks for its default 960 x 640 window. Shape files keep
    // the factor of their first load for the whole process, so a test program that builds bodies
    // uses one factor throughout.
    static float gameContentScale();
    static void setContentScale(float f);

    static std::string assetDir();
    std::filesystem::path dataDir;

private:
    engine::Scene* scene_ = nullptr;                  // owned by the director
    engine::Node* layer_ = nullptr;                   // owned by the scene
    engine::RecordingAudioBackend* audio_ = nullptr;  // owned by AudioEngine
    RecordingHost* host_ = nullptr;                   // owned by HostBridge
};
