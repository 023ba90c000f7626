// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Layer.h"
#include "game/shapes/AssetList.h"

// Falling snow: two "snow.plist" systems at the window centre.
class SnowLayer : public engine::Layer {
public:
    static SnowLayer* createSnowLayer();
    static void listFiles(AssetList& out);
    bool init() override;
    void onVisibleRectChanged(const engine::Rect& visible) override;

    engine::Size winSize;

protected:
    template <class T, class... Args>
    friend T* engine::createAutoreleased(Args&&... args);
    SnowLayer() = default;

private:
    float fileHalfWidth_ = 0.f;  // the spawn box's half width as the file gives it
};
