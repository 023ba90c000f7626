// SPDX-License-Identifier: MIT
#pragma once
// A short note near the foot of a screen that fades by itself: what came of a button that hands
// the player to something outside the game ("Copied", no browser). One at a time on a screen: a
// new note replaces the one still shown.

#include "engine/core/Node.h"
#include "game/shell/HostBridge.h"

#include <string>

namespace engine {
class Label;
}

class Toast : public engine::Node {
public:
    static constexpr int kTag = 4077;
    // Above every layer a screen or a board over a level uses.
    static constexpr int kZOrder = 100;
    static constexpr float kHoldSeconds = 1.5f;
    static constexpr float kFadeSeconds = 0.5f;

    // Shows `text` on `screen` (a layer fitted to the visible part, or a scene); nullptr, and
    // nothing shown, for "" or no screen.
    static Toast* show(engine::Node* screen, const std::string& text);
    // The note telling the player what came of a host call; "" when a page or a dialog took it
    // over, since the player sees that.
    static const char* noteFor(HostBridge::Result result);
    static Toast* report(engine::Node* screen, HostBridge::Result result);

    const std::string& text() const;
    void draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWorld) override;

private:
    Toast() = default;
    bool init(const std::string& text);
    void fade(float dt);

    engine::Label* label_ = nullptr;
    float shown_ = 0.f;
};
