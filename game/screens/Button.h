// SPDX-License-Identifier: MIT
#pragma once
// Captioned text buttons for the pause menu and the result screen: "button.png" with a yellow
// caption, "buttonClicked.png" with a grey one, each caption stretched to 80 % of the picture.

#include "game/shapes/AssetList.h"

#include <functional>
#include <string>

namespace engine {
class Menu;
class MenuItem;
class Ref;
}

class Button {
public:
    // The button pictures and the caption's font.
    static void listFiles(AssetList& out);
    using Action = std::function<void(engine::Ref*)>;
    // Adds an item scaled by content scale x `scale` to `menu` and hands it back (nullptr when its
    // pictures are missing). Keeps no state.
    static engine::MenuItem* createButton(const char* text, float scale, engine::Menu* menu, Action action);
    // A button `width` x `height` units whose caption keeps its shape: a one-letter key name
    // and "right shoulder" side by side. Returns the item added, or nullptr.
    static engine::MenuItem* createSized(const std::string& text, float width, float height, engine::Menu* menu,
                                         Action action);
};
