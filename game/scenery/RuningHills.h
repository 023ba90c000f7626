// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Layer.h"

#include <string>

namespace engine {
class Sprite;
}

// Three copies of a hills image side by side that drift with the truck and wrap around.
class RuningHills : public engine::Layer {
public:
    static RuningHills* createRuningHills(const std::string& image);
    bool init(const std::string& image);
    // Once a second: a one-second drift of -speed while exactly one pedal is held.
    void moveHills(int speed, bool accelerating, bool reversing);
    void update(float dt) override;

    engine::Sprite* firstHill = nullptr;
    engine::Sprite* secondHill = nullptr;
    engine::Sprite* thirdHill = nullptr;
    engine::Size winSize;

protected:
    template <class T, class... Args>
    friend T* engine::createAutoreleased(Args&&... args);
    RuningHills() = default;
};
