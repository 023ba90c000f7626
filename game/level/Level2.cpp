/*
 * Ties number 2 to its scene, level data and ground; the number given to createSceneFor and to
 * levelData has to agree.
 */
#include "game/level/Level2.h"

#include "game/courses/Level2Ground.h"
#include "game/vehicles/KamasTruck.h"

engine::Scene* Level2::createScene() { return createSceneFor<Level2>(2); }

Level2* Level2::createWithPhysicsWorld(engine::PhysicsWorld* world) {
    return initialised(new Level2(), world);
}

Level2::Level2() : LevelScene(::levelData(2)) {}

std::unique_ptr<LevelCourse> Level2::createCourse() {
    Level2Ground* ground = Level2Ground::createLevel2Ground();
    // Without a ground there is no course.
    if (!ground) return nullptr;
    return std::make_unique<CourseAdapter<Level2Ground>>(ground);
}
