// SPDX-License-Identifier: MIT
#pragma once
// The building blocks every cargo, hazard and obstacle maker shares.

#include "engine/core/Geometry.h"
#include "game/shapes/Collision.h"
#include "game/shell/Layout.h"

#include <cstdint>
#include <string>

namespace engine {
class Node;
class PhysicsBody;
class Sprite;
}  // namespace engine

namespace cargo {

inline constexpr int kMaxItems = 5;
// The development log line of each remembered slot, when its item changes picture.
inline constexpr const char* kSlotLogs[kMaxItems] = {"obj", "obj1", "obj2", "obj3", "obj4"};

// A body from the shape cache with collision mask 1, the given category, group 1 and the given
// type; nullptr for a name no loaded shape file defines.
engine::PhysicsBody* buildBody(const std::string& name, std::uint32_t category = collision::kCategoryGround,
                               bool dynamic = true);

// Adds `sprite` to `parent` at `z`, attaches `body` and then sets its contact-test mask.
void attach(engine::Node* parent, engine::Sprite* sprite, engine::PhysicsBody* body, int z, std::uint32_t contactTest);

// The content scale factor of the director.
float contentScale();

// Scales the sprite by f·k on top of its current scale.
void scaleBy(engine::Sprite* sprite, float factor);

// The sprite's unscaled image size as it is at the layout content scale. Rows, columns,
// debris and hitches step by unscaled image sizes; measured at the actual content scale they
// would change the levels' physical layout with the window size.
engine::Size layoutSize(const engine::Sprite* sprite);

// A sprite of the image, or an empty one when the image is missing (logged by the engine).
engine::Sprite* createSprite(const std::string& image);

// Cargo item `index` of a row: scaled by f·k first, then placed half its own scaled width per
// index right of `origin`; tag 10, z -1, contact-test 1.
engine::Sprite* makeRowItem(engine::Node* parent, const std::string& bodyName, const std::string& image, float factor,
                            int index, engine::Vec2 origin);

}  // namespace cargo
