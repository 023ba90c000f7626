// SPDX-License-Identifier: MIT
#include "engine/render/MeshNode.h"

namespace engine {

// Stores a coloured triangle list and, at each draw, rebuilds it in world units with the node's
// tint before handing it to the renderer in one call.
MeshNode* MeshNode::create() { return createAutoreleased<MeshNode>(); }

void MeshNode::setTriangles(std::vector<Vertex> vertices) {
    // Seven vertices become six: 7 - 7 % 3.
    vertices.resize(vertices.size() - vertices.size() % 3);
    vertices_ = std::move(vertices);
}

void MeshNode::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (vertices_.empty()) return;
    const Color3B& c = getColor();
    const float tint[4] = {c.r / 255.f, c.g / 255.f, c.b / 255.f, getOpacity() / 255.f};
    // Reuses the capacity of earlier draws when it suffices.
    drawn_.resize(vertices_.size());
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
        const Vertex& v = vertices_[i];
        drawn_[i] = {nodeToWorld.apply(v.position), Vec2(),
                     Color4F(v.color.r * tint[0], v.color.g * tint[1], v.color.b * tint[2], v.color.a * tint[3])};
    }
    renderer.drawTriangles(nullptr, drawn_.data(), static_cast<int>(drawn_.size()), blend_);
}

}  // namespace engine
