// SPDX-License-Identifier: MIT
// A sprite scaled by 0.5·f with a body from a shape file loaded at scale f must collide where it is
// drawn, whatever f is: the image's content size shrinks by f and so do the outlines.
#include "support/GameFixture.h"

#include "engine/core/Director.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/shapes/PhysicsShapeCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

using namespace engine;

namespace {

// Outlines in image pixels relative to each anchor; every outline is its image's full rectangle
// or inscribed circle, so drawn edges and colliding edges coincide.
const char* kShapes = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>metadata</key><dict><key>format</key><integer>1</integer></dict>
<key>bodies</key><dict>
  <key>ground</key><dict>
    <key>anchorpoint</key><string>{0.25,0.75}</string>
    <key>is_dynamic</key><false/><key>affected_by_gravity</key><false/><key>allows_rotation</key><false/>
    <key>linear_damping</key><real>0</real><key>angular_damping</key><real>0</real>
    <key>velocity_limit</key><real>100000</real><key>angular_velocity_limit</key><real>100000</real>
    <key>fixtures</key><array><dict>
      <key>density</key><real>1</real><key>restitution</key><real>0</real><key>friction</key><real>1</real>
      <key>tag</key><integer>0</integer><key>group</key><integer>1</integer>
      <key>category_mask</key><integer>1</integer><key>collision_mask</key><integer>-1</integer>
      <key>contact_test_mask</key><integer>0</integer>
      <key>fixture_type</key><string>POLYGON</string>
      <key>polygons</key><array><array>
        <string>{-80,-48}</string><string>{240,-48}</string><string>{240,16}</string><string>{-80,16}</string>
      </array></array>
    </dict></array>
  </dict>
  <key>box</key><dict>
    <key>anchorpoint</key><string>{0.5,0.5}</string>
    <key>is_dynamic</key><true/><key>affected_by_gravity</key><true/><key>allows_rotation</key><true/>
    <key>linear_damping</key><real>0</real><key>angular_damping</key><real>0</real>
    <key>velocity_limit</key><real>100000</real><key>angular_velocity_limit</key><real>100000</real>
    <key>fixtures</key><array><dict>
      <key>density</key><real>1</real><key>restitution</key><real>0</real><key>friction</key><real>1</real>
      <key>tag</key><integer>0</integer><key>group</key><integer>1</integer>
      <key>category_mask</key><integer>1</integer><key>collision_mask</key><integer>-1</integer>
      <key>contact_test_mask</key><integer>0</integer>
      <key>fixture_type</key><string>POLYGON</string>
      <key>polygons</key><array><array>
        <string>{-24,-20}</string><string>{24,-20}</string><string>{24,20}</string><string>{-24,20}</string>
      </array></array>
    </dict></array>
  </dict>
  <key>ball</key><dict>
    <key>anchorpoint</key><string>{0.5,0.25}</string>
    <key>is_dynamic</key><true/><key>affected_by_gravity</key><true/><key>allows_rotation</key><true/>
    <key>linear_damping</key><real>0</real><key>angular_damping</key><real>0</real>
    <key>velocity_limit</key><real>100000</real><key>angular_velocity_limit</key><real>100000</real>
    <key>fixtures</key><array><dict>
      <key>density</key><real>1</real><key>restitution</key><real>0</real><key>friction</key><real>1</real>
      <key>tag</key><integer>0</integer><key>group</key><integer>1</integer>
      <key>category_mask</key><integer>1</integer><key>collision_mask</key><integer>-1</integer>
      <key>contact_test_mask</key><integer>0</integer>
      <key>fixture_type</key><string>CIRCLE</string>
      <key>circle</key><dict><key>radius</key><real>16</real><key>position</key><string>{0,8}</string></dict>
    </dict></array>
  </dict>
</dict></dict></plist>
)";

Sprite* imageSprite(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4), 255);
    return Sprite::createWithTexture(Texture::createFromRGBA(width, height, pixels.data(), "solid"));
}

}  // namespace

class PhysicsScale : public GameFixture, public ::testing::WithParamInterface<float> {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Director::getInstance().setContentScaleFactor(GetParam());
        shapeFile = (dataDir / "scaled.plist").string();
        std::ofstream(shapeFile) << kShapes;
        ASSERT_TRUE(PhysicsShapeCache::getInstance()->addShapesWithFile(shapeFile));
    }
    void TearDown() override {
        // The first definition of a name wins for the process; the next factor needs its own.
        PhysicsShapeCache::getInstance()->removeShapesWithFile(shapeFile);
        GameFixture::TearDown();
    }

    // A sprite of the given image size, scaled as the game scales its pieces, with the named body.
    Sprite* place(const char* body, int width, int height, Vec2 at) {
        Sprite* s = imageSprite(width, height);
        s->setScale(0.5f * Director::getInstance().getContentScaleFactor());
        EXPECT_TRUE(PhysicsShapeCache::getInstance()->setBodyOnSprite(body, s)) << body;
        s->setPosition(at);
        layer()->addChild(s);
        return s;
    }

    std::string shapeFile;
};

TEST_P(PhysicsScale, FallingBodiesRestWithTheirDrawnEdgeOnTheGroundsDrawnTop) {
    startPhysicsScene();
    Sprite* ground = place("ground", 320, 64, {240.f, 100.f});
    Sprite* box = place("box", 48, 40, {230.f, 180.f});
    Sprite* ball = place("ball", 32, 32, {320.f, 200.f});

    // Drawn sizes in design units are half the image's pixels at every factor.
    ASSERT_NEAR(ground->getBoundingBox().size.width, 160.f, 0.01f);
    ASSERT_NEAR(box->getBoundingBox().size.height, 20.f, 0.01f);
    const float groundTop = ground->getBoundingBox().getMaxY();
    ASSERT_NEAR(groundTop, 108.f, 0.01f);

    auto resting = [&] {
        return box->getPhysicsBody()->getVelocity().length() < 0.05f &&
               ball->getPhysicsBody()->getVelocity().length() < 0.05f && box->getBoundingBox().getMinY() < 150.f &&
               ball->getBoundingBox().getMinY() < 150.f;
    };
    ASSERT_TRUE(updateUntil(600, resting)) << "still moving after 10 s";
    stepFrames(30);

    EXPECT_NEAR(box->getBoundingBox().getMinY(), groundTop, 1.f);
    EXPECT_NEAR(box->getRotation(), 0.f, 0.5f);
    EXPECT_NEAR(box->getPositionX(), 230.f, 1.f);
    EXPECT_NEAR(ball->getBoundingBox().getMinY(), groundTop, 1.f);
    EXPECT_NEAR(ground->getPositionY(), 100.f, 1e-3f) << "static ground moved";
}

// 1 is the factor the director starts with; the others are what 640- and 1536-pixel-high
// windows get at launch.
INSTANTIATE_TEST_SUITE_P(ContentScale, PhysicsScale,
                         ::testing::Values(1.f, chooseContentScaleFactor(640.f), chooseContentScaleFactor(1536.f)),
                         [](const auto& info) {
                             return "f" + std::to_string(static_cast<int>(std::lround(info.param * 1000))) + "milli";
                         });
