// SPDX-License-Identifier: MIT
#include "CargoFixture.h"

#include "engine/core/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsShape.h"
#include "game/hazards/Bulb.h"
#include "game/cargo/HighlyExplosiveTNT.h"
#include "game/cargo/TNT.h"
#include "game/hazards/Charge.h"

#include <algorithm>

using namespace engine;

namespace {

// Sets off each kind of explosive and checks what it leaves behind: pictures, tags, debris,
// particle effects and sounds. Crates explode when their tag is set to 11 and their update method
// runs, while the bridge charge and the bulbs explode through a call that takes a position. Debris
// and effects are added straight to the course, so the tests find them among its direct children.
// Debris is mostly told apart by having no tag. No test steps the physics, so speeds are read
// exactly as the explosion left them.
std::vector<ParticleSystem*> effectsIn(Node* parent) {
    std::vector<ParticleSystem*> out;
    for (Node* n : parent->getChildren())
        if (auto* p = dynamic_cast<ParticleSystem*>(n)) out.push_back(p);
    return out;
}

// Crates carry tag 10 and bulbs tag 5, so what is left is debris. The bridge charge has no tag
// either, which is why its test removes the charge and counts all sprites instead.
std::vector<Sprite*> untagged(const std::vector<Sprite*>& sprites) {
    std::vector<Sprite*> out;
    for (Sprite* s : sprites)
        if (s->getTag() == Node::INVALID_TAG) out.push_back(s);
    return out;
}

}  // namespace

class ExplosivesTest : public CargoFixture {
protected:
    // Effect scales are fractions of the window height, so the expected values have to be worked
    // out from it.
    float winHeight() const { return Director::getInstance().getWinSize().height; }
};

TEST_F(ExplosivesTest, ALostTNTCrateExplodesOncePerLoss) {
    TNT tnt;
    tnt.createObjects(course, 3, {100, 200});
    ASSERT_TRUE(tnt.explosion1 && tnt.explosion2);
    // Both effects are made together with the crates and parked at (0, -500) until a crate is
    // lost.
    EXPECT_EQ(tnt.explosion1->getPosition(), Vec2(0, -500));
    EXPECT_FLOAT_EQ(tnt.explosion1->getScale(), 0.001f * winHeight());
    EXPECT_FLOAT_EQ(tnt.explosion2->getScale(), 0.0002f * winHeight());
    EXPECT_EQ(tnt.explosion1->getPositionType(), ParticleSystem::PositionType::Relative);

    // Slots 0 and 2 are lost together while slot 1 stays as the control that must keep its
    // picture.
    tnt.slots[0]->setTag(11);
    tnt.slots[2]->setTag(11);
    tnt.updateTNTTexture();
    for (int i : {0, 2}) {
        EXPECT_TRUE(shows(tnt.slots[i], "tntExploded.png"));
        EXPECT_EQ(tnt.slots[i]->getTag(), 10);
        EXPECT_NE(tnt.slots[i]->getPhysicsBody(), nullptr) << "the crate keeps its body";
    }
    EXPECT_TRUE(shows(tnt.slots[1], "tnt.png"));
    EXPECT_EQ(audio().playCount("bridgeTNTExplosion.wav"), 2);
    // Both crates share the effects, which end at the later one.
    EXPECT_EQ(tnt.explosion1->getPosition(), tnt.slots[2]->getPosition());
    EXPECT_TRUE(tnt.explosion2->isActive());

    // Exploding set the tags back to 10, so a second update finds no lost crate and the count
    // stays at 2. Only a fresh 11 sets a crate off again.
    tnt.updateTNTTexture();
    EXPECT_EQ(audio().playCount("bridgeTNTExplosion.wav"), 2);
    tnt.slots[2]->setTag(11);
    tnt.updateTNTTexture();
    EXPECT_EQ(audio().playCount("bridgeTNTExplosion.wav"), 3) << "marked lost again, it explodes again";
    EXPECT_EQ(effectsIn(course).size(), 2u) << "no new effects per crate";
}

TEST_F(ExplosivesTest, AHighlyExplosiveCrateThrowsDebrisUp) {
    HighlyExplosiveTNT crates;
    crates.createObjects(course, 2, {100, 200});
    // Taken after the crates are made, so the later difference is debris alone: six pieces for one
    // lost crate.
    const std::size_t before = sprites().size();
    crates.slots[1]->setTag(11);
    crates.updateExplosiveTNTTexture(course);
    const auto debris = untagged(sprites());
    ASSERT_EQ(sprites().size(), before + 6);
    ASSERT_EQ(debris.size(), 6u);
    const float w = imageWidth("explosiveBulbParticle.png");
    for (std::size_t i = 0; i < debris.size(); ++i) {
        // Pieces start at the crate and run to the right in steps of half a picture width, the
        // sixth at 2.5 widths.
        EXPECT_FLOAT_EQ(debris[i]->getPositionX(), crates.slots[1]->getPositionX() + static_cast<float>(i) * 0.5f * w);
        expectGroundKind(debris[i]);
        EXPECT_GT(debris[i]->getPhysicsBody()->getVelocity().y, 0.f);
    }
    EXPECT_EQ(crates.slots[1]->getTag(), 10);
    EXPECT_EQ(audio().playCount("highlyExplosiveTNTExplosion.wav"), 1);
}

TEST_F(ExplosivesTest, ABridgeChargeIsArmedAndLeavesItsDebrisAtRestWhereItStood) {
    TNTForBridgeExplosion charge;
    charge.createExplosiveTNT(course, 4, {200, 100});
    auto made = sprites();
    ASSERT_EQ(made.size(), 1u) << "one charge whatever the count";
    PhysicsBody* body = made[0]->getPhysicsBody();
    // The charge has its own masks where other items carry 1 in each, so expectGroundKind would
    // fail on it. Its debris does pass that check.
    EXPECT_EQ(body->getCategoryBitmask(), 7u);
    EXPECT_EQ(body->getContactTestBitmask(), 11u);
    EXPECT_EQ(made[0]->getTag(), Node::INVALID_TAG);
    EXPECT_FLOAT_EQ(made[0]->getScale(), 0.15f * gameContentScale());

    // The charge is an untagged sprite like its debris, so it has to go before sprites() can stand
    // for the debris alone. The explosion needs only the position, not the sprite.
    made[0]->removeFromParent();
    charge.explodeExplosiveTNT(course, {200, 100});
    const auto debris = sprites();
    ASSERT_EQ(debris.size(), 6u);
    const float w = imageWidth("explosiveBulbParticle.png");
    for (std::size_t i = 0; i < debris.size(); ++i) {
        EXPECT_FLOAT_EQ(debris[i]->getPositionX(), 200.f + static_cast<float>(i) * 0.5f * w);
        EXPECT_FLOAT_EQ(debris[i]->getPositionY(), 100.f);
        expectGroundKind(debris[i]);
        // Here the pieces must lie still, unlike the debris of crates and bulbs, which is thrown
        // upwards. The comparison is exact because no frame has run.
        EXPECT_EQ(debris[i]->getPhysicsBody()->getVelocity(), Vec2()) << "piece " << i;
        EXPECT_EQ(debris[i]->getPhysicsBody()->getAngularVelocity(), 0.f) << "piece " << i;
    }
    const auto effects = effectsIn(course);
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_FLOAT_EQ(effects[0]->getScale(), 0.002f * winHeight());
    EXPECT_FLOAT_EQ(effects[1]->getScale(), 0.0003f * winHeight());
    EXPECT_EQ(effects[0]->getPosition(), Vec2(200, 100));
    const auto played = audio().soundsOf("tntExplosion1.wav");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_FLOAT_EQ(played[0].volume, 1.f) << "asked for 3, clamped";
}

// The blast itself pushes nothing: loads on a bed right over it and the truck under them keep
// the speeds they had. Only its debris and the bridge it breaks can cost a load.
TEST_F(ExplosivesTest, AChargeBlastChangesNoLoadOrTruckSpeed) {
    struct Moving {
        Sprite* sprite;
        Vec2 velocity;
        float spin;
    };
    std::vector<Moving> near;
    // Three bodies within about 40 units of the blast at (200, 100): two tagged 10 as loads and
    // one untagged in place of the truck.
    for (const auto& [tag, at] :
         std::vector<std::pair<int, Vec2>>{{10, {200, 130}}, {10, {230, 125}}, {Node::INVALID_TAG, {210, 115}}}) {
        Sprite* s = Sprite::create("explosiveBulbParticle.png");
        PhysicsBody* b = PhysicsBody::create();
        b->addShape(PhysicsShapeCircle::create(5));
        s->setPosition(at);
        s->setTag(tag);
        course->addChild(s);
        s->setPhysicsBody(b);
        b->setGravityEnable(false);
        b->setVelocity({12.f, -3.f});
        b->setAngularVelocity(0.5f);
        // The speeds are read back from the body instead of reusing the literals, so rounding
        // inside the body cannot upset the exact comparison below.
        near.push_back({s, b->getVelocity(), b->getAngularVelocity()});
    }
    TNTForBridgeExplosion charge;
    // Explodes without a charge having been created first, since the call works from the position
    // alone.
    charge.explodeExplosiveTNT(course, {200, 100});
    for (const Moving& m : near) {
        EXPECT_EQ(m.sprite->getPhysicsBody()->getVelocity(), m.velocity) << "tag " << m.sprite->getTag();
        EXPECT_EQ(m.sprite->getPhysicsBody()->getAngularVelocity(), m.spin) << "tag " << m.sprite->getTag();
    }
}

TEST_F(ExplosivesTest, BulbsCarryAFuseAndThrowDebrisWhenBlown) {
    ExplosiveBulbs extra;
    extra.createExplosiveBulb(course, 2, {100, 150});
    const auto bulbs = sprites();
    ASSERT_EQ(bulbs.size(), 2u);
    EXPECT_FLOAT_EQ(bulbs[1]->getPositionX() - bulbs[0]->getPositionX(), 0.5f * imageWidth("explosiveBulb.png"));
    for (Sprite* bulb : bulbs) {
        EXPECT_EQ(bulb->getTag(), 5);
        expectGroundKind(bulb);
        ASSERT_EQ(effectsIn(bulb).size(), 1u) << "each bulb burns its own fuse";
        EXPECT_EQ(effectsIn(bulb)[0]->getPositionType(), ParticleSystem::PositionType::Free);
        // The effect is a child of the bulb, so its position is in the bulb's own coordinates and
        // is compared with the unscaled picture size. The fuse must lie in the last quarter both
        // across and up.
        const Vec2 fire = effectsIn(bulb)[0]->getPosition();
        const Size picture = bulb->getContentSize();
        EXPECT_GT(fire.x, 0.75f * picture.width) << "burns on the fuse, at the top right";
        EXPECT_GT(fire.y, 0.75f * picture.height);
    }
    // Copied before the bulb is removed, because the sprite may not outlive its removal.
    const Vec2 at = bulbs[0]->getPosition();
    bulbs[0]->removeFromParent();
    extra.explodeExplosiveBulb(course, at);
    const auto debris = untagged(sprites());
    ASSERT_EQ(debris.size(), 6u);
    for (Sprite* d : debris) EXPECT_GT(d->getPhysicsBody()->getVelocity().y, 0.f);
    // Only direct children of the course are counted, so the fuse of the bulb still standing is
    // left out and the two are the blast's own.
    EXPECT_EQ(effectsIn(course).size(), 2u);
    EXPECT_EQ(audio().playCount("highlyExplosiveTNTExplosion.wav"), 1);
}

TEST_F(ExplosivesTest, WithSoundOffEverythingExplodesSilently) {
    // Switched off before anything is made, so the final check covers the makers as well as the
    // explosions.
    setSoundEnabled(false);
    TNT tnt;
    tnt.createObjects(course, 1, {100, 200});
    HighlyExplosiveTNT he;
    he.createObjects(course, 1, {200, 200});
    TNTForBridgeExplosion charge;
    charge.createExplosiveTNT(course, 1, {300, 100});
    ExplosiveBulbs bulbs;
    bulbs.createExplosiveBulb(course, 1, {400, 100});
    const std::size_t before = sprites().size();

    tnt.slots[0]->setTag(11);
    he.slots[0]->setTag(11);
    tnt.updateTNTTexture();
    he.updateExplosiveTNTTexture(course);
    charge.explodeExplosiveTNT(course, {300, 100});
    bulbs.explodeExplosiveBulb(course, {400, 100});
    EXPECT_TRUE(shows(tnt.slots[0], "tntExploded.png"));
    // Six pieces each from the explosive crate, the charge and the bulb make 18. The plain TNT
    // crate only changes its picture, and the explode calls leave the charge and the bulb on the
    // course.
    EXPECT_EQ(sprites().size(), before + 18);
    EXPECT_TRUE(audio().sounds().empty());
}
