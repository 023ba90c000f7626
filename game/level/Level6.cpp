/*
 * Ties number 6 to its scene, level data and ground; the number given to createSceneFor and to
 * levelData has to agree.
 */
#include "game/level/Level6.h"

#include "game/courses/Level6Ground.h"
#include "game/vehicles/KamasTruck.h"

engine::Scene* Level6::createScene() { return createSceneFor<Level6>(6); }

Level6* Level6::createWithPhysicsWorld(engine::PhysicsWorld* world) {
    return initialised(new Level6(), world);
}

Level6::Level6() : LevelScene(::levelData(6)) {}

std::unique_ptr<LevelCourse> Level6::createCourse() {
    Level6Ground* ground = Level6Ground::createLevel6Ground();
    // Without a ground there is no course.
    if (!ground) return nullptr;
    return std::make_unique<CourseAdapter<Level6Ground>>(ground);
}
