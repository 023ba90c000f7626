// SPDX-License-Identifier: MIT
#pragma once
// The instructions as rising credits over a picture; back (or Esc) returns home, and so does the
// screen by itself after 60 s (once). Its scene carries tag 3.

#include "engine/core/Layer.h"

#include <string>

namespace engine {
class Label;
class Node;
class Ref;
class Scene;
}

class Help : public engine::Layer {
public:
    static constexpr int kSceneTag = 3;

    static engine::Scene* scene();
    static Help* create();
    bool init() override;
    // Drawn for the design area: fitted into the visible part, the picture and the meadow over
    // all of it, the back button in its corner.
    void onVisibleRectChanged(const engine::Rect& visible) override;

    // One rising line at `position`, anchored at the middle of its top edge.
    void text(const std::string& text, const engine::Vec2& position);
    void secTimer(float dt);
    void goHome(engine::Ref* item);

    engine::Size winSize;
    engine::Label* heading = nullptr;
    engine::Label* line = nullptr;
    engine::Node* meadow = nullptr;
    engine::Node* picture = nullptr;
    engine::Node* backMenu = nullptr;
    int seconds = 0;

protected:
    template <class T, class... Args>
    friend T* engine::createAutoreleased(Args&&... args);
    Help() = default;
};
