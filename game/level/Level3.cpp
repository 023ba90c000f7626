/*
 * Ties number 3 to its scene, level data and ground; the number given to createSceneFor and to
 * levelData has to agree.
 */
#include "game/level/Level3.h"

#include "game/courses/Level3Ground.h"
#include "game/vehicles/WagonTruck.h"

engine::Scene* Level3::createScene() { return createSceneFor<Level3>(3); }

Level3* Level3::createWithPhysicsWorld(engine::PhysicsWorld* world) {
    return initialised(new Level3(), world);
}

Level3::Level3() : LevelScene(::levelData(3)) {}

std::unique_ptr<LevelCourse> Level3::createCourse() {
    Level3Ground* ground = Level3Ground::createLevel3Ground();
    // Without a ground there is no course.
    if (!ground) return nullptr;
    return std::make_unique<CourseAdapter<Level3Ground>>(ground);
}
