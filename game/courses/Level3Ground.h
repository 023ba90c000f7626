#pragma once
// The course of level 3: its data lives in Level3Ground.cpp.

#include "game/courses/Course.h"

class WagonTruck;
class Pumpkin;

class Level3Ground : public Course<WagonTruck, Pumpkin> {
public:
    // A built course, auto-released; nullptr when the layer fails to initialise.
    static Level3Ground* createLevel3Ground();
    ~Level3Ground() override;

protected:
    template <class T, class... Args>
    friend T* engine::createAutoreleased(Args&&... args);
    Level3Ground();
};
