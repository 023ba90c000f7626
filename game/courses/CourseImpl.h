/*
 * Fills in the steps of a course that depend on its truck and cargo types: listing files, making
 * both, dropping the load and updating them. addLoad works on the cargo that allocateCargo makes,
 * and update on the truck that addTruck makes, so those must have run first. The loadAdded flag,
 * set at the end of addLoad, holds back texture changes until the load is there.
 */
#pragma once
// Member bodies of Course<Truck, Cargo>; included where a level pairs a truck with a cargo.

#include "game/cargo/CargoItem.h"
#include "game/courses/Course.h"
#include "game/shapes/Collision.h"
#include "game/vehicles/TruckAssembly.h"

#include "engine/render/Sprite.h"

#include <type_traits>

template <class Truck, class Cargo>
Course<Truck, Cargo>* Course<Truck, Cargo>::create(const course::CourseData& data) {
    auto* built = new Course(data);
    if (built->init()) {
        // Comes only after init succeeds, so a course that failed is still create's own to delete.
        built->autorelease();
        return built;
    }
    delete built;
    return nullptr;
}

template <class Truck, class Cargo>
Course<Truck, Cargo>::~Course() = default;

template <class Truck, class Cargo>
void Course<Truck, Cargo>::listFiles(const course::CourseData& data, AssetList& out) {
    CourseBuilder::listFiles(data, out);
    TruckAssembly::listFiles(Truck().spec(), out);
    Cargo::listFiles(out);
}

template <class Truck, class Cargo>
void Course<Truck, Cargo>::allocateCargo() {
    cargo = std::make_unique<Cargo>();
}

template <class Truck, class Cargo>
void Course<Truck, Cargo>::addTruck(engine::PhysicsWorld* world) {
    truck = std::make_unique<Truck>();
    truck->init(world, this, engine::Vec2(0.17f * winSize.width, 0.6f * winSize.height));
    followChassis(truck->bodySprite->getPosition());
    snapCamera();
    addTruckExtras(world);
}

template <class Truck, class Cargo>
void Course<Truck, Cargo>::addLoad() {
    for (const auto& call : data().cargo) {
        // Drops are placed by window fractions: at 480 x 320, level 2's 0.07, 0.52 becomes 33.6,
        // 166.4.
        const engine::Vec2 at(call.x * winSize.width, call.y * winSize.height);
        // Decided at compile time, so a cargo needs only one of the two forms; the form without a
        // count ignores call.count.
        if constexpr (requires(Cargo& c) { c.createObjects(this, at); }) {
            cargo->createObjects(this, at);
        } else {
            cargo->createObjects(this, call.count, at);
        }
    }
    // A load without a body cannot fall off, so a run with one could be won whatever the driving.
    for (engine::Node* child : getChildren())
        if (child->getTag() == collision::kTagOnBoard && !child->getPhysicsBody()) markIncomplete();
    loadAdded = true;
}

template <class Truck, class Cargo>
void Course<Truck, Cargo>::update() {
    followChassis(truck->bodySprite->getPosition());
    if (!loadAdded || !data().textureStep) return;
    // The first method the cargo has is used; a cargo with none of the three compiles to no
    // texture step.
    if constexpr (requires(Cargo& c) { c.updatePumpkineTexture(); }) {
        cargo->updatePumpkineTexture();
    } else if constexpr (requires(Cargo& c) { c.updateTNTTexture(); }) {
        cargo->updateTNTTexture();
    } else if constexpr (requires(Cargo& c) { c.updateExplosiveTNTTexture(this); }) {
        cargo->updateExplosiveTNTTexture(this);
    }
}
