#pragma once
#include "engine/core/Layer.h"

// Falling snow: two "snow.plist" systems at the window centre.
class SnowLayer : public engine::Layer {
public:
    static SnowLayer* createSnowLayer();
    bool init() override;

    engine::Size winSize;

protected:
    template <class T, class... Args>
    friend T* engine::createAutoreleased(Args&&... args);
    SnowLayer() = default;
};
