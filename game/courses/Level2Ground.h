#pragma once
// The course of level 2: its data lives in Level2Ground.cpp.

#include "game/courses/Course.h"

class KamasTruck;
class Stone;

class Level2Ground : public Course<KamasTruck, Stone> {
public:
    // A built course, auto-released; nullptr when the layer fails to initialise.
    static Level2Ground* createLevel2Ground();
    ~Level2Ground() override;

protected:
    template <class T, class... Args>
    friend T* engine::createAutoreleased(Args&&... args);
    Level2Ground();
};
