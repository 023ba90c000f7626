// SPDX-License-Identifier: MIT
#pragma once
// The pause button of a level and the pause menu it opens: Home, Replay and Resume on a board
// that slides in from above, the keys and the controls screen's button under them; the director
// is paused 0.5 s after the menu opens. Layer tag 0.

#include "engine/core/Layer.h"
#include "game/shapes/AssetList.h"

namespace engine {
class Label;
class Menu;
class MenuFocus;
class Node;
class Ref;
class Scene;
class Sprite;
}

class Pause : public engine::Layer {
public:
    // The pause button and the pause screen's backdrop, font and buttons.
    static void listFiles(AssetList& out);
    static constexpr int kTag = 0;

    // The top-right pause button (Esc and P press it too), added to `parent` at z-order 1.
    static engine::Menu* addPauseButton(engine::Node* parent);
    // The button's menu in the top right corner of the visible part, a tenth of its height.
    static void placePauseButton(engine::Menu* menu, const engine::Rect& visible);
    // Opens the menu on the running scene unless the director is already paused or the level's
    // result is on screen.
    static void pauseGame(engine::Ref* item);
    // Opens the menu, or finishes opening it, and pauses at once: the window lost the focus.
    static void pauseNow();
    // Takes an opening or open menu off `scene` and lets the director run.
    static void closeMenu(engine::Scene* scene);
    // Pauses all sounds and returns a new menu layer.
    static Pause* showPause();

    ~Pause() override;
    bool init() override;
    // Drawn for the design area: fitted into the visible part, its backdrop over all of it.
    void onVisibleRectChanged(const engine::Rect& visible) override;

    void itemsAction(engine::Node* node);
    void pauseDirector(engine::Node* node);
    void goHome(engine::Ref* item);
    void replay(engine::Ref* item);
    void resume(engine::Ref* item);
    // Lays the controls screen over the menu.
    void openControls(engine::Ref* item);
    // Shows or hides the ghost of the level's best run, and keeps the choice.
    void switchGhost(engine::Ref* item);

    engine::Scene* levelScene = nullptr;
    engine::Label* titleLabel = nullptr;
    engine::Menu* menu = nullptr;
    engine::Sprite* background = nullptr;
    engine::MenuFocus* focus = nullptr;
    engine::Label* keysLabel = nullptr;
    engine::Menu* controlsMenu = nullptr;
    engine::Size winSize;
    // Below the three buttons when the level has a best run; nullptr otherwise.
    engine::Menu* ghostMenu = nullptr;

protected:
    template <class T, class... Args>
    friend T* engine::createAutoreleased(Args&&... args);
    Pause() = default;

private:
    void addGhostSwitch();
    // The keys' lines and the keys that close the menu, as bound now.
    void showKeys();
};
