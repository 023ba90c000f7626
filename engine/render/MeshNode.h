// SPDX-License-Identifier: MIT
#pragma once
// Coloured triangles in the node's content space, drawn as one triangle list (SDL_RenderGeometry
// through the renderer) with no texture: ground made at load, or any other flat-shaded shape.
// The node's colour and opacity tint them.

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

class MeshNode : public Node {
public:
    struct Vertex {
        Vec2 position;  // content space
        Color4F color;
    };

    static MeshNode* create();

    // Three vertices a triangle; a count that is not a multiple of three loses its tail.
    void setTriangles(std::vector<Vertex> vertices);
    const std::vector<Vertex>& getTriangles() const { return vertices_; }

    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    MeshNode() = default;

private:
    std::vector<Vertex> vertices_;
    std::vector<TexturedVertex> drawn_;  // kept between frames to save the allocation
    BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace engine
