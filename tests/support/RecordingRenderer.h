// SPDX-License-Identifier: MIT
#pragma once
// A renderer that keeps every draw call it is handed, for tests of what a node draws.

#include "engine/render/Renderer.h"

#include <vector>

struct DrawCall {
    const engine::Texture* texture = nullptr;
    std::vector<engine::TexturedVertex> vertices;
    engine::BlendMode blend = engine::BlendMode::None;
};

class RecordingRenderer : public engine::Renderer {
public:
    void drawQuad(const engine::Texture* texture, const engine::TexturedVertex corners[4],
                  engine::BlendMode blend) override {
        calls.push_back({texture, std::vector<engine::TexturedVertex>(corners, corners + 4), blend});
    }
    void drawTriangles(const engine::Texture* texture, const engine::TexturedVertex* vertices, int count,
                       engine::BlendMode blend) override {
        calls.push_back({texture, std::vector<engine::TexturedVertex>(vertices, vertices + count), blend});
    }
    std::vector<DrawCall> calls;
};
