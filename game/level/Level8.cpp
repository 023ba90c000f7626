/*
 * Supplies what level 8 adds to the shared scene: record 8 of the level data and a Level8Ground
 * course, which the base class requests while it initialises.
 */
#include "game/level/Level8.h"

#include "game/courses/Level8Ground.h"
#include "game/vehicles/TailerTruck.h"

engine::Scene* Level8::createScene() { return createSceneFor<Level8>(8); }

Level8* Level8::createWithPhysicsWorld(engine::PhysicsWorld* world) {
    return initialised(new Level8(), world);
}

Level8::Level8() : LevelScene(::levelData(8)) {}

std::unique_ptr<LevelCourse> Level8::createCourse() {
    Level8Ground* ground = Level8Ground::createLevel8Ground();
    if (!ground) return nullptr;
    return std::make_unique<CourseAdapter<Level8Ground>>(ground);
}
