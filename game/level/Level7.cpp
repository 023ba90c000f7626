/*
 * Ties number 7 to its scene, level data and ground; the number given to createSceneFor and to
 * levelData has to agree.
 */
#include "game/level/Level7.h"

#include "game/courses/Level7Ground.h"
#include "game/vehicles/WagonTruck.h"

engine::Scene* Level7::createScene() { return createSceneFor<Level7>(7); }

Level7* Level7::createWithPhysicsWorld(engine::PhysicsWorld* world) {
    return initialised(new Level7(), world);
}

Level7::Level7() : LevelScene(::levelData(7)) {}

std::unique_ptr<LevelCourse> Level7::createCourse() {
    Level7Ground* ground = Level7Ground::createLevel7Ground();
    // Without a ground there is no course.
    if (!ground) return nullptr;
    return std::make_unique<CourseAdapter<Level7Ground>>(ground);
}
