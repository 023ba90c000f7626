#pragma once
// The course of level 9: its data lives in Level9Ground.cpp.

#include "game/courses/Course.h"

class MillitryTruck;
class TNT;

class Level9Ground : public Course<MillitryTruck, TNT> {
public:
    // A built course, auto-released; nullptr when the layer fails to initialise.
    static Level9Ground* createLevel9Ground();
    ~Level9Ground() override;

protected:
    template <class T, class... Args>
    friend T* engine::createAutoreleased(Args&&... args);
    Level9Ground();
};
