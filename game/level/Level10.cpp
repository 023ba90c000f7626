/*
 * Ties number 10 to its scene, level data and ground; the number given to createSceneFor and to
 * levelData has to agree.
 */
#include "game/level/Level10.h"

#include "game/courses/Level10Ground.h"
#include "game/vehicles/KamasTruck.h"

engine::Scene* Level10::createScene() { return createSceneFor<Level10>(10); }

Level10* Level10::createWithPhysicsWorld(engine::PhysicsWorld* world) {
    return initialised(new Level10(), world);
}

Level10::Level10() : LevelScene(::levelData(10)) {}

std::unique_ptr<LevelCourse> Level10::createCourse() {
    Level10Ground* ground = Level10Ground::createLevel10Ground();
    // Without a ground there is no course.
    if (!ground) return nullptr;
    return std::make_unique<CourseAdapter<Level10Ground>>(ground);
}
