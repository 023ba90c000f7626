#pragma once
// A course with its level's truck and cargo types. The member bodies live in CourseImpl.h,
// included where a truck and a cargo are paired into a level.

#include "game/courses/CourseBuilder.h"

#include <memory>

namespace engine {
class PhysicsWorld;
}

template <class Truck, class Cargo>
class Course : public CourseBuilder {
public:
    // A built course, auto-released; nullptr when the layer fails to initialise.
    static Course* create(const course::CourseData& data);
    ~Course() override;

    // Places the level's truck at (0.17·W, 0.6·H), plays the start sound and builds the
    // hazards that need the world (mine switch, planks, plank bridge).
    void addTruck(engine::PhysicsWorld* world);
    // Every file and body the course, its truck and its cargo load.
    static void listFiles(const course::CourseData& data, AssetList& out);
    // Puts the cargo on the truck.
    void addLoad();
    // Every frame, after the truck's own step: camera target, then the cargo's texture step.
    void update();
    using CourseBuilder::update;

    std::unique_ptr<Truck> truck;
    std::unique_ptr<Cargo> cargo;

protected:
    explicit Course(const course::CourseData& data) : CourseBuilder(data) {}
    void allocateCargo() override;
};
