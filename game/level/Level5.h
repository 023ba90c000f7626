#pragma once
// Level 5: the level scene pattern over Level5Ground.

#include "game/level/LevelScene.h"

class Level5 : public LevelScene {
public:
    static engine::Scene* createScene();
    static Level5* createWithPhysicsWorld(engine::PhysicsWorld* world);

protected:
    Level5();
    std::unique_ptr<LevelCourse> createCourse() override;
};
