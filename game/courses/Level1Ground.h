#pragma once
// The course of level 1: its data lives in Level1Ground.cpp.

#include "game/courses/Course.h"

class MillitryTruck;
class Container;

class Level1Ground : public Course<MillitryTruck, Container> {
public:
    // A built course, auto-released; nullptr when the layer fails to initialise.
    static Level1Ground* createLevel1Ground();
    ~Level1Ground() override;

protected:
    template <class T, class... Args>
    friend T* engine::createAutoreleased(Args&&... args);
    Level1Ground();
};
