#pragma once
// Level 6: the level scene pattern over Level6Ground.

#include "game/level/LevelScene.h"

class Level6 : public LevelScene {
public:
    static engine::Scene* createScene();
    static Level6* createWithPhysicsWorld(engine::PhysicsWorld* world);

protected:
    Level6();
    std::unique_ptr<LevelCourse> createCourse() override;
};
