// SPDX-License-Identifier: MIT
#pragma once
// A running scene on the headless director, reset around every test.

#include "engine/core/Director.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

// Tests share the one director instance, so SetUp clears it and sets a 480 x 320 design before a
// new scene starts, and TearDown clears it again. Frames advance as a test calls stepFrames, and
// frame() reads a count that starts from zero.
class CoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto& d = engine::Director::getInstance();
        d.reset();
        d.setDesignResolutionSize(480, 320);
        d.setContentScaleFactor(1.f);
        scene = engine::Scene::create();
        d.runWithScene(scene);
    }
    void TearDown() override { engine::Director::getInstance().reset(); }

    static void stepFrames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance().stepFrame();
    }
    static std::uint64_t frame() { return engine::Director::getInstance().getTotalFrames(); }

    engine::Scene* scene = nullptr;
};
