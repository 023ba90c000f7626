#pragma once
// The course of level 8: its data lives in Level8Ground.cpp.

#include "game/courses/Course.h"

class TailerTruck;
class Orange;

class Level8Ground : public Course<TailerTruck, Orange> {
public:
    // A built course, auto-released; nullptr when the layer fails to initialise.
    static Level8Ground* createLevel8Ground();
    ~Level8Ground() override;

protected:
    template <class T, class... Args>
    friend T* engine::createAutoreleased(Args&&... args);
    Level8Ground();
};
