#pragma once
// The course of level 10: its data lives in Level10Ground.cpp.

#include "game/courses/Course.h"

class KamasTruck;
class HighlyExplosiveTNT;

class Level10Ground : public Course<KamasTruck, HighlyExplosiveTNT> {
public:
    // A built course, auto-released; nullptr when the layer fails to initialise.
    static Level10Ground* createLevel10Ground();
    ~Level10Ground() override;

protected:
    template <class T, class... Args>
    friend T* engine::createAutoreleased(Args&&... args);
    Level10Ground();
};
