#pragma once
// Level 10: the level scene pattern over Level10Ground.

#include "game/level/LevelScene.h"

class Level10 : public LevelScene {
public:
    static engine::Scene* createScene();
    static Level10* createWithPhysicsWorld(engine::PhysicsWorld* world);

protected:
    Level10();
    std::unique_ptr<LevelCourse> createCourse() override;
};
