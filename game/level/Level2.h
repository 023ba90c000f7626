#pragma once
// Level 2: the level scene pattern over Level2Ground.

#include "game/level/LevelScene.h"

class Level2 : public LevelScene {
public:
    static engine::Scene* createScene();
    static Level2* createWithPhysicsWorld(engine::PhysicsWorld* world);

protected:
    Level2();
    std::unique_ptr<LevelCourse> createCourse() override;
};
