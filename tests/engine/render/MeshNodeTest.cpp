// SPDX-License-Identifier: MIT
// A mesh node hands its triangles to the renderer in one untextured list: placed by the node's
// transform, tinted by its colour and opacity, nothing when it is hidden or empty.
#include "engine/render/MeshNode.h"
#include "support/RecordingRenderer.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

std::vector<MeshNode::Vertex> triangle(Color4F c) { return {{{0, 0}, c}, {{10, 0}, c}, {{0, 20}, c}}; }

// Factories hand out auto-released objects; the pool is drained as a frame would end.
class MeshNodeTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::drain(); }
};

}  // namespace

TEST_F(MeshNodeTest, DrawsItsTrianglesWhereTheNodeStandsTintedByItsColourAndOpacity) {
    RefPtr<MeshNode> node(MeshNode::create());
    node->setTriangles(triangle(Color4F(1.f, 0.5f, 0.25f, 1.f)));
    node->setContentSize(Size(10, 20));
    node->setAnchorPoint(Vec2(0.5f, 0.f));
    node->setPosition(100, 50);
    node->setScale(2.f);
    node->setColor(Color3B(255, 0, 255));
    node->setOpacity(51);
    RecordingRenderer renderer;
    node->visit(renderer, AffineTransform::identity());
    ASSERT_EQ(renderer.calls.size(), 1u);
    const DrawCall& call = renderer.calls[0];
    EXPECT_EQ(call.texture, nullptr);
    EXPECT_EQ(call.blend, BlendMode::Alpha);
    ASSERT_EQ(call.vertices.size(), 3u);
    // Anchor (5, 0) of the content at (100, 50), twice the size.
    const Vec2 expected[3] = {{90, 50}, {110, 50}, {90, 90}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(call.vertices[i].position.x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(call.vertices[i].position.y, expected[i].y) << i;
        EXPECT_FLOAT_EQ(call.vertices[i].color.r, 1.f);
        EXPECT_FLOAT_EQ(call.vertices[i].color.g, 0.f);
        EXPECT_FLOAT_EQ(call.vertices[i].color.b, 0.25f);
        EXPECT_FLOAT_EQ(call.vertices[i].color.a, 0.2f);
    }
}

TEST_F(MeshNodeTest, DrawsNothingHiddenOrEmptyAndOnlyWholeTriangles) {
    RecordingRenderer renderer;
    RefPtr<MeshNode> node(MeshNode::create());
    node->visit(renderer, AffineTransform::identity());
    EXPECT_TRUE(renderer.calls.empty()) << "an empty mesh";

    auto vertices = triangle(Color4F());
    vertices.push_back(vertices[0]);  // the start of a fourth-vertex triangle that never ends
    node->setTriangles(vertices);
    EXPECT_EQ(node->getTriangles().size(), 3u);
    node->setVisible(false);
    node->visit(renderer, AffineTransform::identity());
    EXPECT_TRUE(renderer.calls.empty()) << "a hidden mesh";
    node->setVisible(true);
    node->visit(renderer, AffineTransform::identity());
    ASSERT_EQ(renderer.calls.size(), 1u);
    EXPECT_EQ(renderer.calls[0].vertices.size(), 3u);
}
