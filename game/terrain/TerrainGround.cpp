// SPDX-License-Identifier: MIT
#include "game/terrain/TerrainGround.h"

#include "engine/core/Director.h"
#include "engine/files/GeometryText.h"
#include "engine/physics/PhysicsBody.h"
#include "game/shapes/Collision.h"
#include "game/terrain/TerrainShapes.h"

namespace terrain {

namespace {

// Through the shape file's text, so a made piece's body is a stock piece's to the last bit; and
// the same in the browser, whose C library rounds a few of the easing's exponentials otherwise.
engine::Vec2 asRead(const Point& p) { return engine::pointFromString(shapePointText(p)); }

}  // namespace

// Builds the definition from the inside of one Piece: the anchor from its profile, the outline
// from its slices, the material and masks from the GroundFixture constants.
PhysicsShapeCache::BodyDef* groundBodyDef(const Piece& piece, float contentScale) {
    auto* def = new PhysicsShapeCache::BodyDef();
    const Profile& p = piece.profile();
    // Not divided by contentScale, unlike the vertices below.
    def->anchorPoint = asRead({p.anchorX, p.anchorY});
    def->isDynamic = false;
    def->affectedByGravity = false;
    def->allowsRotation = false;
    def->linearDamping = 0.f;
    def->angularDamping = 0.f;
    def->velocityLimit = static_cast<float>(kGroundVelocityLimit);
    def->angularVelocityLimit = static_cast<float>(kGroundVelocityLimit);
    auto* fixture = new PhysicsShapeCache::FixtureData();
    def->fixtures.push_back(fixture);
    fixture->fixtureType = 0;
    fixture->density = static_cast<float>(GroundFixture::kDensity);
    fixture->restitution = static_cast<float>(GroundFixture::kRestitution);
    fixture->friction = static_cast<float>(GroundFixture::kFriction);
    fixture->tag = GroundFixture::kTag;
    fixture->group = GroundFixture::kGroup;
    fixture->categoryMask = static_cast<int>(GroundFixture::kCategory);
    fixture->collisionMask = static_cast<int>(GroundFixture::kCollision);
    fixture->contactTestMask = static_cast<int>(GroundFixture::kContactTest);
    // The slices all go into the one fixture, so they share its material, tag and masks.
    for (const Polygon& slice : piece.slices()) {
        auto* polygon = new PhysicsShapeCache::Polygon();
        fixture->polygons.push_back(polygon);
        polygon->vertexCount = static_cast<int>(slice.size());
        polygon->vertices = new engine::Vec2[slice.size()]();
        // The text round trip comes first, on image pixels, because that is what a shape file
        // holds; dividing before it would round a different number. At factor 2 a corner at (300,
        // 90) becomes (150, 45).
        for (std::size_t i = 0; i < slice.size(); ++i) polygon->vertices[i] = asRead(slice[i]) / contentScale;
    }
    return def;
}

// Order is kept: each three vertices in a row are one triangle, and groundMesh lists the soil
// first and the outline last.
std::vector<engine::MeshNode::Vertex> meshVertices(const Mesh& mesh, float contentScale) {
    std::vector<engine::MeshNode::Vertex> out;
    out.reserve(mesh.vertices.size());
    for (const MeshVertex& v : mesh.vertices) {
        // Positions go from pixels to content units, colour bytes from 0..255 to 0..1: an alpha of
        // 153 becomes 0.6.
        out.push_back({engine::Vec2(static_cast<float>(v.x / contentScale), static_cast<float>(v.y / contentScale)),
                       engine::Color4F(v.colour.r / 255.f, v.colour.g / 255.f, v.colour.b / 255.f,
                                       v.colour.a / 255.f)});
    }
    return out;
}

engine::MeshNode* makeGroundNode(const Piece& piece, const engine::Vec2& position) {
    engine::MeshNode* node = engine::MeshNode::create();
    if (!node) return nullptr;
    const float contentScale = engine::Director::getInstance().getContentScaleFactor();
    const Profile& p = piece.profile();
    node->setContentSize(engine::Size(static_cast<float>(p.width) / contentScale,
                                      static_cast<float>(p.height) / contentScale));
    node->setTriangles(meshVertices(groundMesh(piece), contentScale));
    node->setPosition(position);
    // Multiplying by the factor undoes the division in the content size and the vertices, so the
    // size in the parent does not depend on it. An image 1200 pixels wide at profile scale 0.5 has
    // content width 600 and node scale 1 at factor 2, or 300 and 2 at factor 4: 600 units either
    // way.
    node->setScale(static_cast<float>(p.scale) * contentScale);
    node->setTag(collision::kTagGround);

    // The node's anchor and its body both come from this one definition, so it is deleted only
    // after both have been set.
    PhysicsShapeCache::BodyDef* def = groundBodyDef(piece, contentScale);
    node->setAnchorPoint(def->anchorPoint);
    node->setPhysicsBody(PhysicsShapeCache::createBody(*def));
    PhysicsShapeCache::getInstance()->safeDeleteBodyDef(def);
    return node;
}

// Runs record to profile, profile to piece, piece to node; the first step that fails leaves its
// error and a null node.
GroundPiece makeGroundPiece(const nlohmann::json& record, const engine::Vec2& position) {
    GroundPiece made;
    ProfileRead read = readProfile(record);
    if (!read.profile) {
        made.error = read.error;
        return made;
    }
    PieceMake piece = Piece::make(std::move(*read.profile));
    if (!piece.piece) {
        made.error = piece.error;
        return made;
    }
    made.node = makeGroundNode(*piece.piece, position);
    // Here the piece is still handed back although the node is null, so callers must test node,
    // not piece.
    if (!made.node) made.error = piece.piece->name() + ": no node could be made";
    // Moved last, because the node and the error text above still read from it.
    made.piece = std::move(piece.piece);
    return made;
}

}  // namespace terrain
