#pragma once
// The course of level 5: its data lives in Level5Ground.cpp.

#include "game/courses/Course.h"

class MillitryTruck;
class WoodenBox;

class Level5Ground : public Course<MillitryTruck, WoodenBox> {
public:
    // A built course, auto-released; nullptr when the layer fails to initialise.
    static Level5Ground* createLevel5Ground();
    ~Level5Ground() override;

protected:
    template <class T, class... Args>
    friend T* engine::createAutoreleased(Args&&... args);
    Level5Ground();
};
