/*
 * Binds the shared level scene to record 9 and to a Level9Ground course.
 */
#include "game/level/Level9.h"

#include "game/courses/Level9Ground.h"
#include "game/vehicles/MillitryTruck.h"

engine::Scene* Level9::createScene() { return createSceneFor<Level9>(9); }

Level9* Level9::createWithPhysicsWorld(engine::PhysicsWorld* world) {
    return initialised(new Level9(), world);
}

Level9::Level9() : LevelScene(::levelData(9)) {}

std::unique_ptr<LevelCourse> Level9::createCourse() {
    Level9Ground* ground = Level9Ground::createLevel9Ground();
    // Without a ground the scene still initialises, but isBuilt stays false and no result is
    // reached.
    if (!ground) return nullptr;
    return std::make_unique<CourseAdapter<Level9Ground>>(ground);
}
