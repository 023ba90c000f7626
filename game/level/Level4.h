#pragma once
// Level 4: the level scene pattern over Level4Ground.

#include "game/level/LevelScene.h"

class Level4 : public LevelScene {
public:
    static engine::Scene* createScene();
    static Level4* createWithPhysicsWorld(engine::PhysicsWorld* world);

protected:
    Level4();
    std::unique_ptr<LevelCourse> createCourse() override;
};
