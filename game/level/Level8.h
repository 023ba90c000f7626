#pragma once
// Level 8: the level scene pattern over Level8Ground.

#include "game/level/LevelScene.h"

class Level8 : public LevelScene {
public:
    static engine::Scene* createScene();
    static Level8* createWithPhysicsWorld(engine::PhysicsWorld* world);

protected:
    Level8();
    std::unique_ptr<LevelCourse> createCourse() override;
};
