// SPDX-License-Identifier: MIT
#include "game/hazards/Bridge.h"

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Sprite.h"
#include "game/cargo/CargoItem.h"
#include "game/hazards/Kinds.h"
#include "game/shapes/Collision.h"
#include "game/shapes/PhysicsShapeCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr float kFactor = 0.2f;
constexpr const char* kShapes = "bridgeParticlePhysics.plist";
constexpr const char* kBody = "bridgeParticle";
constexpr const char* kImage = "bridgeParticle.png";

engine::Sprite* makePart(engine::Node* parent, bool fixed, engine::Vec2 anchor, engine::Vec2 position) {
    engine::PhysicsBody* body = cargo::buildBody(kBody, collision::kCategoryGround, !fixed);
    engine::Sprite* sprite = cargo::createSprite(kImage);
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    cargo::scaleBy(sprite, kFactor);
    cargo::attach(parent, sprite, body, -1, collision::kContactGround);
    return sprite;
}
}  // namespace

namespace {
// Each plank is pinned at (±20, 3) in its own frame.
constexpr float kPinHalfSpan = 20.f;
constexpr float kPinLift = 3.f;
constexpr int kPlanks = 5;

// Points along a shallow dip from a to b (depth grows with the span), finely sampled.
std::vector<engine::Vec2> sagCurve(engine::Vec2 a, engine::Vec2 b, float depth) {
    constexpr int kSamples = 2000;
    std::vector<engine::Vec2> points;
    points.reserve(kSamples + 1);
    for (int i = 0; i <= kSamples; ++i) {
        const float t = static_cast<float>(i) / kSamples;
        const engine::Vec2 onLine = a + (b - a) * t;
        points.push_back({onLine.x, onLine.y - 4.f * depth * t * (1.f - t)});
    }
    return points;
}

float curveLength(const std::vector<engine::Vec2>& curve) {
    float length = 0.f;
    for (std::size_t i = 1; i < curve.size(); ++i) length += curve[i].distance(curve[i - 1]);
    return length;
}

// Walks the curve from sample `index` to the first point `chord` away (straight-line) from
// `from`; returns that point and leaves `index` there.
engine::Vec2 advance(const std::vector<engine::Vec2>& curve, std::size_t& index, engine::Vec2 from, float chord) {
    while (index + 1 < curve.size() && curve[index + 1].distance(from) < chord) ++index;
    if (index + 1 >= curve.size()) return curve.back();
    const engine::Vec2 p = curve[index], q = curve[index + 1];
    const float dp = p.distance(from), dq = q.distance(from);
    const float t = dq > dp ? (chord - dp) / (dq - dp) : 0.f;
    return p + (q - p) * t;
}
}  // namespace

const hazards::Kind hazards::kinds::Bridge{
    "bridge", Built::WithTruck, true, ClassicBridge::listFiles, makePart<ClassicBridge>, nullptr};

void ClassicBridge::build(const hazards::Site& site) {
    createBridge(site.course, kPlanks, site.world, site.at, site.end);
}

void ClassicBridge::listFiles(AssetList& out) {
    out.body(kShapes, kBody);
    out.file(kImage);
}

void ClassicBridge::createBridge(engine::Node* parent, int count, engine::PhysicsWorld* world, engine::Vec2 start,
                                 engine::Vec2 end) {
    PhysicsShapeCache::getInstance()->addShapesWithFile(kShapes);
    if (count != kPlanks) return;

    parts[0] = makePart(parent, true, {0.f, 0.5f}, start);
    parts[1] = makePart(parent, true, {1.f, 0.5f}, end);

    // Planks placed half an image width apart from the left end, as the pins would then keep
    // those distances, leave a rigid gap a wheel drops through whenever the span is not about
    // three image widths (and the image width depends on the window's content scale). So the
    // planks are hung along a shallow dip between the two ends' pins, all six links equal.
    const engine::Vec2 leftPin = start + engine::Vec2(kPinHalfSpan, kPinLift);
    const engine::Vec2 rightPin = end + engine::Vec2(-kPinHalfSpan, kPinLift);
    const float planksSpan = 2.f * kPinHalfSpan * kPlanks;
    const float minChain = planksSpan + 6.f * 2.f;  // links of at least 2 units
    float depth = 0.05f * leftPin.distance(rightPin) + 4.f;
    std::vector<engine::Vec2> curve = sagCurve(leftPin, rightPin, depth);
    while (curveLength(curve) < minChain) {
        depth += 5.f;
        curve = sagCurve(leftPin, rightPin, depth);
    }
    // Walk link, plank, link, plank … along the dip; the link length that leaves exactly one
    // more link to the right end's pin makes all six alike.
    struct Placement {
        engine::Vec2 pins[2 * kPlanks];
        float remainder;
    };
    auto place = [&](float link) {
        Placement placement{};
        std::size_t index = 0;
        engine::Vec2 pin = leftPin;
        for (int k = 0; k < kPlanks; ++k) {
            placement.pins[2 * k] = advance(curve, index, pin, link);
            placement.pins[2 * k + 1] = advance(curve, index, placement.pins[2 * k], 2.f * kPinHalfSpan);
            pin = placement.pins[2 * k + 1];
        }
        placement.remainder = pin.distance(rightPin);
        return placement;
    };
    float low = 0.5f, high = (curveLength(curve) - planksSpan) / 6.f + 1.f;
    for (int i = 0; i < 40; ++i) {
        const float mid = 0.5f * (low + high);
        (place(mid).remainder > mid ? low : high) = mid;
    }
    const Placement placement = place(0.5f * (low + high));

    for (int k = 1; k <= kPlanks; ++k) {
        const engine::Vec2 a = placement.pins[2 * (k - 1)];
        const engine::Vec2 b = placement.pins[2 * (k - 1) + 1];
        const engine::Vec2 along = (b - a) / std::max(b.distance(a), 1e-3f);
        const engine::Vec2 down(along.y, -along.x);  // the plank's local -y
        const engine::Vec2 centre = (a + b) * 0.5f + down * kPinLift;
        const float degreesCounterClockwise = std::atan2(along.y, along.x) * 180.f / 3.14159265f;

        engine::PhysicsBody* body = cargo::buildBody(kBody);
        engine::Sprite* plank = cargo::createSprite(kImage);
        plank->setPosition(centre);
        plank->setRotation(-degreesCounterClockwise);
        cargo::scaleBy(plank, kFactor);
        plank->setTag(collision::kTagGround);
        cargo::attach(parent, plank, body, -1, collision::kContactGround);
        parts[static_cast<std::size_t>(k + 1)] = plank;
    }

    // Left end, planks 1 to 5, right end.
    engine::Sprite* chain[] = {parts[0], parts[2], parts[3], parts[4], parts[5], parts[6], parts[1]};
    engine::PhysicsJoint* pins[6] = {};
    for (int i = 0; i < 6; ++i) {
        pins[i] = engine::PhysicsJointPin::create(chain[i]->getPhysicsBody(), chain[i + 1]->getPhysicsBody(),
                                                  {kPinHalfSpan, kPinLift}, {-kPinHalfSpan, kPinLift});
        if (pins[i]) pins[i]->setCollisionEnable(false);
    }
    if (!world) return;
    for (engine::PhysicsJoint* pin : pins) world->addJoint(pin);
}

float ClassicBridge::returnBridgeSize() const {
    if (!parts[0] || !parts[1] || !parts[2]) return 0.f;
    return parts[0]->getBoundingBox().size.width + 4.f * parts[2]->getBoundingBox().size.width +
           parts[1]->getBoundingBox().size.width;
}
