// SPDX-License-Identifier: MIT
#pragma once
#include "engine/render/Sprite.h"

#include <string>

// A road sign standing on its bottom edge at the given point.
class TraficSign : public engine::Sprite {
public:
    // Not added to any parent.
    static TraficSign* createTraficSign(const std::string& image, float scale, engine::Vec2 position);
    bool init(const std::string& image, float scale, engine::Vec2 position);

protected:
    template <class T, class... Args>
    friend T* engine::createAutoreleased(Args&&... args);
    TraficSign() = default;
};
