#pragma once
// Level 9: the level scene pattern over Level9Ground.

#include "game/level/LevelScene.h"

class Level9 : public LevelScene {
public:
    static engine::Scene* createScene();
    static Level9* createWithPhysicsWorld(engine::PhysicsWorld* world);

protected:
    Level9();
    std::unique_ptr<LevelCourse> createCourse() override;
};
