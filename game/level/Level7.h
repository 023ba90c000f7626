#pragma once
// Level 7: the level scene pattern over Level7Ground.

#include "game/level/LevelScene.h"

class Level7 : public LevelScene {
public:
    static engine::Scene* createScene();
    static Level7* createWithPhysicsWorld(engine::PhysicsWorld* world);

protected:
    Level7();
    std::unique_ptr<LevelCourse> createCourse() override;
};
