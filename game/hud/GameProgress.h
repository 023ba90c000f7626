// SPDX-License-Identifier: MIT
#pragma once
// The cargo counter: a row of load icons at the top; each lost load turns one more icon, from the
// left, into its lost picture. A plain record; its sprites belong to the parent layer.

#include <string>

namespace engine {
class Node;
struct Rect;
class Sprite;
}

class GameProgress {
public:
    void creatProgress(const std::string& icon, engine::Node* parent, int count);
    // The row starts near the visible part's top left.
    void place(const engine::Rect& visible);
    // Shows the lost picture on the first `count` icons; a count above the icon count is ignored.
    void updateProgress(const std::string& icon, int count);

    engine::Sprite* iconRow = nullptr;
    engine::Sprite* lastIcon = nullptr;
    int iconCount = 0;
};
