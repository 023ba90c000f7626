#pragma once
// The course of level 6: its data lives in Level6Ground.cpp.

#include "game/courses/Course.h"

class KamasTruck;
class TNT;

class Level6Ground : public Course<KamasTruck, TNT> {
public:
    // A built course, auto-released; nullptr when the layer fails to initialise.
    static Level6Ground* createLevel6Ground();
    ~Level6Ground() override;

protected:
    template <class T, class... Args>
    friend T* engine::createAutoreleased(Args&&... args);
    Level6Ground();
};
