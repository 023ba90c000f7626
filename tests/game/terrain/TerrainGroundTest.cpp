// SPDX-License-Identifier: MIT
// Terrain made at load, in the headless game: its body is the stock piece's body to the float,
// a load dropped on it comes to rest on its surface, and it draws as ground in its theme.
#include "support/GameFixture.h"

#include "engine/core/Director.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/render/MeshNode.h"
#include "engine/render/SdlRenderer.h"
#include "game/shapes/Collision.h"
#include "game/shapes/PhysicsShapeCache.h"
#include "game/terrain/TerrainGround.h"
#include "StockProfiles.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>

using Json = nlohmann::json;

namespace {

// A bay, a crest, a pit in a kept pad and a gentle ramp down: 600 x 200 units.
Json testRecord(const char* theme = "grass") {
    // Size is in pixels and the rest in units: 1200 x 400 at scale 0.5 is 600 x 200 units, so the
    // surface has to end at x = 600. The pit is centre, width and depth: it spans 355 to 365 and
    // drops 20 from the pad at 130 to a floor at 110.
    Json record = Json::parse(R"({"name": "made-1", "size": [1200, 400], "scale": 0.5,
        "anchor": [0, 0.5], "base": 64.0,
        "surface": [[0, 110], [120, 110], [220, 150], [320, 130], [400, 130], [480, 100], [600, 96]],
        "pits": [[360, 10, 20]], "keep": [[0, 40], [340, 380, 60]]})");
    record["theme"] = theme;
    return record;
}

constexpr const char* kSky = "#8cc7f2";

class TerrainGroundTest : public GameFixture {};

}  // namespace

// Reaches one body by two routes, the shape files through the cache and the profile through
// groundBodyDef, and compares without a tolerance, so even a change in rounding shows up here.
TEST_F(TerrainGroundTest, AMadePiecesBodyIsTheStockPiecesBodyToTheFloat) {
    auto* cache = PhysicsShapeCache::getInstance();
    ASSERT_TRUE(cache->addShapesWithFile("level1Physics.plist"));
    ASSERT_TRUE(cache->addShapesWithFile("domeShapeBridgePhysics.plist"));
    const float scale = engine::Director::getInstance().getContentScaleFactor();
    for (const char* name : {"level1-1", "level1-2", "level1-3", "domeShapeBridge"}) {
        const terrain::GroundPiece made = terrain::makeGroundPiece(stockRecord(name), {0, 0});
        ASSERT_TRUE(made.node) << made.error;
        const PhysicsShapeCache::BodyDef* stock = cache->getBodyDef(name);
        ASSERT_TRUE(stock) << name;
        // This definition belongs to the test, which gives it back through safeDeleteBodyDef
        // below; the stock one stays with the cache and is still read after that.
        PhysicsShapeCache::BodyDef* def = terrain::groundBodyDef(*made.piece, scale);
        EXPECT_EQ(def->anchorPoint.x, stock->anchorPoint.x);
        EXPECT_EQ(def->anchorPoint.y, stock->anchorPoint.y);
        EXPECT_EQ(def->isDynamic, stock->isDynamic);
        // Fatal, since fixtures[0] is read from both lists next; the polygon and vertex counts
        // below are fatal too, as one index walks both sides.
        ASSERT_EQ(def->fixtures.size(), stock->fixtures.size());
        const auto* a = def->fixtures[0];
        const auto* b = stock->fixtures[0];
        EXPECT_EQ(a->density, b->density);
        EXPECT_EQ(a->friction, b->friction);
        EXPECT_EQ(a->restitution, b->restitution);
        EXPECT_EQ(a->tag, b->tag);
        EXPECT_EQ(a->group, b->group);
        EXPECT_EQ(a->categoryMask, b->categoryMask);
        EXPECT_EQ(a->collisionMask, b->collisionMask);
        EXPECT_EQ(a->contactTestMask, b->contactTestMask);
        ASSERT_EQ(a->polygons.size(), b->polygons.size()) << name;
        for (std::size_t i = 0; i < a->polygons.size(); ++i) {
            ASSERT_EQ(a->polygons[i]->vertexCount, b->polygons[i]->vertexCount);
            for (int k = 0; k < a->polygons[i]->vertexCount; ++k) {
                EXPECT_EQ(a->polygons[i]->vertices[k].x, b->polygons[i]->vertices[k].x) << name << " " << i;
                EXPECT_EQ(a->polygons[i]->vertices[k].y, b->polygons[i]->vertices[k].y) << name << " " << i;
            }
        }
        cache->safeDeleteBodyDef(def);

        // The node's body is built from it as the cache builds the stock one.
        engine::PhysicsBody* body = made.node->getPhysicsBody();
        ASSERT_TRUE(body);
        EXPECT_FALSE(body->isDynamic());
        // The definition compared above was built by this test, so the body the node really
        // carries is checked on its own: one shape for each polygon, each with the ground's tag,
        // group and masks.
        ASSERT_EQ(body->getShapes().size(), b->polygons.size());
        for (const engine::PhysicsShape* shape : body->getShapes()) {
            EXPECT_EQ(shape->getTag(), collision::kTagGround);
            EXPECT_EQ(shape->getGroup(), collision::kGroupAll);
            EXPECT_EQ(shape->getCategoryBitmask(), collision::kCategoryGround);
            EXPECT_EQ(shape->getCollisionBitmask(), collision::kCollisionGround);
            EXPECT_EQ(shape->getContactTestBitmask(), collision::kContactGround);
        }
        EXPECT_EQ(made.node->getTag(), collision::kTagGround);
        // Shown at the stock piece's size.
        EXPECT_FLOAT_EQ(made.node->getBoundingBox().size.width,
                        static_cast<float>(made.piece->width() * made.piece->profile().scale));
    }
}

// A refusal is reported through the result: node and piece both stay empty and the error begins
// with the record's name, so callers test the node and then print the error.
TEST_F(TerrainGroundTest, ARecordThatIsRefusedMakesNoNodeAndSaysWhy) {
    Json record = testRecord();
    record.erase("size");
    const terrain::GroundPiece made = terrain::makeGroundPiece(record, {0, 0});
    EXPECT_FALSE(made.node);
    EXPECT_FALSE(made.piece);
    EXPECT_EQ(made.error, "made-1: missing 'size'");
}

TEST_F(TerrainGroundTest, ACrateDroppedOnAMadePieceComesToRestOnItsSurface) {
    engine::Node* course = startPhysicsScene();
    // The node sits at y = 64, the profile's base, which lets surfaceHeight be read directly as a
    // height in the scene. At another y the heights used below would be off by the difference.
    const terrain::GroundPiece made = terrain::makeGroundPiece(testRecord(), {0, 64});
    ASSERT_TRUE(made.node) << made.error;
    course->addChild(made.node, -1);

    // Half the crate's side. A 6-unit crate fits the 10-unit pit with 2 units to spare on each
    // side, and at x = 346 it covers 343 to 349, clear of the pit's edge at 355.
    constexpr float kHalf = 3.f;
    struct Drop {
        float x;
        const char* where;
        engine::Node* crate = nullptr;
    };
    std::vector<Drop> drops = {{20, "the kept bay"},
                               {120, "the foot of the climb"},
                               {346, "the kept pad"},
                               {360, "the pit's floor"},
                               {560, "the ramp down"}};
    for (Drop& d : drops) {
        engine::PhysicsBody* body = engine::PhysicsBody::create();
        body->addShape(engine::PhysicsShapeBox::create(engine::Size(2 * kHalf, 2 * kHalf), {1.f, 0.f, 1.f}));
        body->setGroup(collision::kGroupAll);
        d.crate = engine::Node::create();
        // Over the pit the centre starts at 110 + 40 = 150 and should end at 113, with the crate's
        // bottom on the floor at 110.
        d.crate->setPosition(d.x, static_cast<float>(made.piece->surfaceHeight(d.x)) + 40.f);
        d.crate->setPhysicsBody(body);
        course->addChild(d.crate);
    }
    stepFrames(300);
    for (const Drop& d : drops) {
        const engine::PhysicsBody* body = d.crate->getPhysicsBody();
        // The road is looked up at the crate's final x, since a slide along a slope changes the
        // height below it.
        const engine::Vec2 at = d.crate->getPosition();
        EXPECT_LT(body->getVelocity().length(), 0.5f) << d.where;
        EXPECT_NEAR(at.x, d.x, 10.f) << d.where;  // it may slide a little where it lands on a slope
        // The crate's bottom on the road under it (a little into it on a slope, by its tilt).
        EXPECT_NEAR(at.y - kHalf, made.piece->surfaceHeight(at.x), 0.3) << d.where;
    }
}

TEST_F(TerrainGroundTest, AMadePieceDrawsAsGroundInItsTheme) {
    const char* shots = std::getenv("HAULIX_TERRAIN_SHOTS");  // a folder to keep the pictures in
    for (const char* name : {"grass", "sand", "snow"}) {
        engine::Node* course = startPhysicsScene();
        // A sky behind, so what is not ground shows as such.
        auto* sky = engine::MeshNode::create();
        const terrain::Rgba skyColour = terrain::colourFromHex(kSky);
        const engine::Color4F blue(skyColour.r / 255.f, skyColour.g / 255.f, skyColour.b / 255.f, 1.f);
        // Two triangles that split the 480 x 320 view along its diagonal; z order -2 puts them
        // behind the piece at -1.
        sky->setTriangles({{{0, 0}, blue},
                           {{480, 0}, blue},
                           {{480, 320}, blue},
                           {{0, 0}, blue},
                           {{480, 320}, blue},
                           {{0, 320}, blue}});
        course->addChild(sky, -2);
        const terrain::GroundPiece made = terrain::makeGroundPiece(testRecord(name), {0, 64});
        ASSERT_TRUE(made.node) << made.error;
        course->addChild(made.node, -1);
        stepFrames(1);
        const std::string file = (dataDir / (std::string("made-") + name + ".png")).string();
        ASSERT_TRUE(screenshot(file, 960, 640));
        if (shots)
            std::filesystem::copy_file(file, std::string(shots) + "/made-" + name + ".png",
                                       std::filesystem::copy_options::overwrite_existing);
        int w = 0, h = 0;
        const std::vector<std::uint8_t> rgba = engine::SdlRenderer::current()->readPixels(w, h);
        ASSERT_EQ(w, 960);
        // Design units to pixels: two a unit, y down.
        const auto pixel = [&](float x, float y) {
            // Row from the top, then column, times four bytes. With h = 640, (10, 118) gives row
            // 404, column 20 and byte 4 * (404 * 960 + 20) = 1551440. A y of 0 would land on row
            // h, one past the last, so samples must lie above the bottom edge.
            const std::size_t at = 4 * (static_cast<std::size_t>(std::lround(h - 2 * y)) * w +
                                        static_cast<std::size_t>(std::lround(2 * x)));
            return terrain::Rgba{rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
        };
        const auto near = [](terrain::Rgba a, terrain::Rgba b) {
            // The three channel differences are summed, so 2 off in each still passes; alpha is
            // not compared.
            return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 6;
        };
        const terrain::Theme& theme = *terrain::findTheme(name);
        // The theme's band is in picture pixels; times the scale it is in units, like
        // surfaceHeight.
        const float band = static_cast<float>(theme.band * made.piece->profile().scale);
        // Bay and pad are flat at these four columns and none falls in the pit, so a distance
        // straight down is a true depth under the surface.
        for (float x : {10.f, 30.f, 350.f, 390.f}) {
            const float top = static_cast<float>(made.piece->surfaceHeight(x));
            EXPECT_TRUE(near(pixel(x, top + 8), skyColour)) << name << " sky at " << x;
            EXPECT_TRUE(near(pixel(x, top), terrain::colourFromHex(terrain::kOutlineColour))) << name << " " << x;
            EXPECT_TRUE(near(pixel(x, top - band + 1), terrain::colourFromHex(theme.top))) << name << " " << x;
        }
    }
}
