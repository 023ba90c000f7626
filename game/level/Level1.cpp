/*
 * Ties number 1 to its scene, level data and ground; the number given to createSceneFor and to
 * levelData has to agree.
 */
#include "game/level/Level1.h"

#include "game/courses/Level1Ground.h"
#include "game/vehicles/MillitryTruck.h"

engine::Scene* Level1::createScene() { return createSceneFor<Level1>(1); }

Level1* Level1::createWithPhysicsWorld(engine::PhysicsWorld* world) {
    return initialised(new Level1(), world);
}

Level1::Level1() : LevelScene(::levelData(1)) {}

std::unique_ptr<LevelCourse> Level1::createCourse() {
    Level1Ground* ground = Level1Ground::createLevel1Ground();
    // Without a ground there is no course.
    if (!ground) return nullptr;
    return std::make_unique<CourseAdapter<Level1Ground>>(ground);
}
