#pragma once
// The course of level 7: its data lives in Level7Ground.cpp.

#include "game/courses/Course.h"

class WagonTruck;
class TNT;

class Level7Ground : public Course<WagonTruck, TNT> {
public:
    // A built course, auto-released; nullptr when the layer fails to initialise.
    static Level7Ground* createLevel7Ground();
    ~Level7Ground() override;

protected:
    template <class T, class... Args>
    friend T* engine::createAutoreleased(Args&&... args);
    Level7Ground();
};
