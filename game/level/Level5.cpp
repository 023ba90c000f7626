/*
 * Ties number 5 to its scene, level data and ground; the number given to createSceneFor and to
 * levelData has to agree.
 */
#include "game/level/Level5.h"

#include "game/courses/Level5Ground.h"
#include "game/vehicles/MillitryTruck.h"

engine::Scene* Level5::createScene() { return createSceneFor<Level5>(5); }

Level5* Level5::createWithPhysicsWorld(engine::PhysicsWorld* world) {
    return initialised(new Level5(), world);
}

Level5::Level5() : LevelScene(::levelData(5)) {}

std::unique_ptr<LevelCourse> Level5::createCourse() {
    Level5Ground* ground = Level5Ground::createLevel5Ground();
    // Without a ground there is no course.
    if (!ground) return nullptr;
    return std::make_unique<CourseAdapter<Level5Ground>>(ground);
}
