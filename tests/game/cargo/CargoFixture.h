// SPDX-License-Identifier: MIT
#pragma once
// A physics course at the game's content scale, with helpers to read what a maker built.

#include "support/GameFixture.h"

#include "engine/core/Node.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <string>
#include <vector>

class CargoFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        setContentScale(gameContentScale());
        course = startPhysicsScene();
    }

    // The course's sprites in the order they were added.
    std::vector<engine::Sprite*> sprites() const {
        std::vector<engine::Sprite*> out;
        for (engine::Node* n : course->getChildren())
            if (auto* s = dynamic_cast<engine::Sprite*>(n)) out.push_back(s);
        return out;
    }

    static bool shows(engine::Sprite* sprite, const std::string& image) {
        return sprite->getTexture() && sprite->getTexture() == engine::TextureCache::getInstance().addImage(image);
    }

    static float imageWidth(const std::string& image) {
        engine::Sprite* s = engine::Sprite::create(image);
        return s ? s->getContentSize().width : 0.f;
    }

    // The filter values every cargo item and obstacle carries unless its maker says otherwise.
    static void expectGroundKind(engine::Sprite* item) {
        engine::PhysicsBody* b = item->getPhysicsBody();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getCategoryBitmask(), 1u);
        EXPECT_EQ(b->getCollisionBitmask(), 1u);
        EXPECT_EQ(b->getContactTestBitmask(), 1u);
        EXPECT_EQ(b->getGroup(), 1);
        EXPECT_EQ(item->getLocalZOrder(), -1);
    }

    engine::Node* course = nullptr;
};
