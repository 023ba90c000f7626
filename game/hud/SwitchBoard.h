// SPDX-License-Identifier: MIT
#pragma once
// The dashboard gauge at the bottom centre: a dial board with two needles, acceleration on the
// left, speed on the right. A plain record; its sprites belong to the parent layer.

#include "game/shapes/AssetList.h"
#include "game/shell/Layout.h"

namespace engine {
class Node;
struct Rect;
class Sprite;
}

class SwitchBoard {
public:
    // The dial and its needle.
    static void listFiles(AssetList& out);
    void addSwitchBoard(engine::Node* parent);
    // The board stands at the middle of the visible part's bottom edge.
    void place(const engine::Rect& visible);
    // The board and its needles sink below that edge as far as the road and the truck above
    // them need.
    void keepUnder(const layout::Headroom& headroom);
    // Needles show magnitudes (degrees clockwise): 180 + |10 * acceleration|, 162 + |speed|.
    void updateSwitchBoard(int acceleration, int speed);

    engine::Sprite* board = nullptr;
    engine::Sprite* accelerationNeedle = nullptr;
    engine::Sprite* speedNeedle = nullptr;

private:
    void placeNeedles();
    float restY_ = 0.f;
};
