/*
 * Ties number 4 to its scene, level data and ground; the number given to createSceneFor and to
 * levelData has to agree.
 */
#include "game/level/Level4.h"

#include "game/courses/Level4Ground.h"
#include "game/vehicles/TailerTruck.h"

engine::Scene* Level4::createScene() { return createSceneFor<Level4>(4); }

Level4* Level4::createWithPhysicsWorld(engine::PhysicsWorld* world) {
    return initialised(new Level4(), world);
}

Level4::Level4() : LevelScene(::levelData(4)) {}

std::unique_ptr<LevelCourse> Level4::createCourse() {
    Level4Ground* ground = Level4Ground::createLevel4Ground();
    // Without a ground there is no course.
    if (!ground) return nullptr;
    return std::make_unique<CourseAdapter<Level4Ground>>(ground);
}
