#pragma once
// Level 3: the level scene pattern over Level3Ground.

#include "game/level/LevelScene.h"

class Level3 : public LevelScene {
public:
    static engine::Scene* createScene();
    static Level3* createWithPhysicsWorld(engine::PhysicsWorld* world);

protected:
    Level3();
    std::unique_ptr<LevelCourse> createCourse() override;
};
