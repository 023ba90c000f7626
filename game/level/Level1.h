#pragma once
// Level 1: the level scene pattern over Level1Ground.

#include "game/level/LevelScene.h"

class Level1 : public LevelScene {
public:
    static engine::Scene* createScene();
    static Level1* createWithPhysicsWorld(engine::PhysicsWorld* world);

protected:
    Level1();
    std::unique_ptr<LevelCourse> createCourse() override;
};
