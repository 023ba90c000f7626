#pragma once
// Headless director with a running scene; items are plain coloured sprites.

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <vector>

class UiFixture : public ::testing::Test {
public:
    void SetUp() override {
        auto& d = engine::Director::getInstance();
        d.reset();
        d.setDesignResolutionSize(480, 320);
        d.setContentScaleFactor(1.f);
        scene = engine::Scene::create();
        d.runWithScene(scene);
    }
    void TearDown() override { engine::Director::getInstance().reset(); }

public:
    // A w x h sprite of one colour.
    static engine::Sprite* block(int w, int h, std::uint8_t r = 255) {
        std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4, 255);
        for (std::size_t i = 0; i < px.size(); i += 4) px[i] = r;
        return engine::Sprite::createWithTexture(engine::Texture::createFromRGBA(w, h, px.data(), "block"));
    }
    static engine::EventDispatcher& input() { return engine::Director::getInstance().getEventDispatcher(); }
    static void tap(engine::Vec2 p) {
        input().touchBegan(0, p);
        input().touchEnded(0, p);
    }

    engine::Scene* scene = nullptr;
};
