#pragma once
// The course of level 4: its data lives in Level4Ground.cpp.

#include "game/courses/Course.h"

class TailerTruck;
class Pumpkin;

class Level4Ground : public Course<TailerTruck, Pumpkin> {
public:
    // A built course, auto-released; nullptr when the layer fails to initialise.
    static Level4Ground* createLevel4Ground();
    ~Level4Ground() override;

protected:
    template <class T, class... Args>
    friend T* engine::createAutoreleased(Args&&... args);
    Level4Ground();
};
