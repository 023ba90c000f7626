// SPDX-License-Identifier: MIT
#pragma once
// A full-screen grouping node: ignores its anchor (its position is its origin) and is as large as
// the design resolution.

#include "engine/core/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    Layer() = default;
};

// A layer filled with one colour (overlays, dimmed backgrounds).
class LayerColor : public Layer {
public:
    static LayerColor* create(const Color3B& color, std::uint8_t opacity);
    static LayerColor* create(const Color3B& color, std::uint8_t opacity, float width, float height);
    bool init(const Color3B& color, std::uint8_t opacity, float width, float height);
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    LayerColor() = default;
};

}  // namespace engine
