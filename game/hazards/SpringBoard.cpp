// SPDX-License-Identifier: MIT
// A spring board lying on the road: a wheel that rolls onto it is thrown upward, and the truck
// with it.
#include "engine/audio/AudioEngine.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Sprite.h"
#include "game/cargo/CargoItem.h"
#include "game/hazards/Kinds.h"
#include "game/shapes/Collision.h"
#include "game/shapes/PhysicsShapeCache.h"

#include <cmath>

namespace {

constexpr const char* kShapes = "springBoardPhysics.plist";
constexpr const char* kBody = "springBoard";
constexpr const char* kImage = "springBoard.png";
constexpr const char* kSound = "orangeDrop.wav";
constexpr float kFactor = 0.25f;
// The upward speed a wheel gains, in design units a second: enough to lift the truck off the
// road without flipping it.
constexpr float kThrowSpeed = 200.f;
// Half the span over which the road's slope is measured to lay the board along it.
constexpr float kSlopeHalfSpan = 20.f;
constexpr float kDegreesPerRadian = 57.2957795f;

void listFiles(AssetList& out) {
    out.body(kShapes, kBody);
    out.add({kImage, kSound});
}

// Fixed on the road: its foot on the road's top below `at`, tilted with the road.
class SpringBoards : public hazards::Part {
public:
    void build(const hazards::Site& site) override {
        PhysicsShapeCache::getInstance()->addShapesWithFile(kShapes);
        site.preloadSound(kSound);
        for (int i = 0; i < site.count; ++i) {
            engine::PhysicsBody* body = cargo::buildBody(kBody, collision::kCategorySpringBoard, false);
            engine::Sprite* board = cargo::createSprite(kImage);
            board->setAnchorPoint({0.5f, 0.f});
            cargo::scaleBy(board, kFactor);
            // Side by side, a board's length apart at the layout scale, whatever the window.
            const float x = site.at.x +
                            static_cast<float>(i) * cargo::layoutSize(board).width * kFactor * kLayoutContentScale;
            const auto road = site.roadAt ? site.roadAt(x) : std::nullopt;
            board->setPosition(x, road.value_or(site.at.y));
            if (site.roadAt) {
                const auto left = site.roadAt(x - kSlopeHalfSpan), right = site.roadAt(x + kSlopeHalfSpan);
                if (left && right)
                    board->setRotation(-std::atan2(*right - *left, 2.f * kSlopeHalfSpan) * kDegreesPerRadian);
            }
            cargo::attach(site.course, board, body, -1, collision::kContactHazard);
        }
    }
};

// Every wheel that meets a board is thrown up, whatever its mass.
void throwWheel(const hazards::Contact& contact, hazards::LevelState& level) {
    for (int i = 0; i < 2; ++i) {
        if (!contact.wheelOn(i, collision::kCategorySpringBoard)) continue;
        engine::PhysicsBody* wheel = contact.bodies[static_cast<std::size_t>(1 - i)];
        wheel->applyImpulse({0.f, kThrowSpeed * wheel->getMass()});
        if (level.soundOn) engine::AudioEngine::play2d(kSound);
    }
}

}  // namespace

const hazards::Kind hazards::kinds::SpringBoard{"springBoard", Built::WithCourse,      false,
                                                listFiles,     makePart<SpringBoards>, throwWheel};
