// SPDX-License-Identifier: MIT
#pragma once
// A 480 x 320 software view at content scale 1 with an empty running scene.

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/files/FileUtils.h"
#include "engine/render/SdlRenderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// Gives each test a fresh director with a headless view, so that a test can fill the scene, call
// render and read single pixels. The director is shared by the whole process, so SetUp resets it
// first and TearDown resets it again before destroying the view.
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto& d = engine::Director::getInstance();
        d.reset();
        ASSERT_TRUE(d.createHeadlessView(480, 320));
        d.setDesignResolutionSize(480, 320);
        d.setContentScaleFactor(1.f);
        engine::FileUtils::getInstance().setSearchPaths({HAULIX_TEST_ASSET_DIR});
        scene = engine::Scene::create();
        d.runWithScene(scene);
    }
    void TearDown() override {
        engine::Director::getInstance().reset();
        engine::Director::getInstance().destroyView();
    }

    struct Frame {
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba;
        // Pixel (x, y) from the top-left corner, as 0xRRGGBB.
        std::uint32_t at(int x, int y) const {
            // Rows follow each other from the top, four bytes a pixel: (88, 220) at width 480
            // starts at (220 * 480 + 88) * 4 = 422752.
            const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
            return (rgba[i] << 16) | (rgba[i + 1] << 8) | rgba[i + 2];
        }
    };
    Frame render() {
        auto& d = engine::Director::getInstance();
        d.renderFrame();
        Frame f;
        f.rgba = d.getRenderer()->readPixels(f.width, f.height);
        return f;
    }

    engine::Scene* scene = nullptr;
};
