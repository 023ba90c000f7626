// SPDX-License-Identifier: MIT
#pragma once
// Headless director with a running scene; items are plain coloured sprites.

#include "engine/core/CoreFixture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <vector>

class UiFixture : public CoreFixture {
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
};
