// SPDX-License-Identifier: MIT
#pragma once
// The level-select screen: a button per level in a scrolling strip (locked or playable), quit,
// sound on/off (menu tag 6) and a folding row of small buttons (rate, social page, show/hide,
// share, instructions), whose host calls end in a short note when there is something to say, and
// the controls screen's button in the top left corner.
// Arrow keys move a focus over all of them. Seeds the stored settings
// on first run and opens the instructions once, 2 s after the first visit.

#include "engine/core/Layer.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Menu;
class MenuFocus;
class MenuItem;
class Node;
class Ref;
class Scene;
class UserDefault;
}

class Home : public engine::Layer {
public:
    static constexpr int kSoundMenuTag = 6;
    using Action = std::function<void(engine::Ref*)>;

    // `focusLevel` (1 … levelCount()) takes the keyboard focus and is scrolled into view: the
    // level just played, or the one a win opened. 0 leaves the focus on the first level.
    static engine::Scene* createScene(int focusLevel);
    static engine::Scene* createScene() { return createScene(0); }
    // A locked level's answer to a press: a short sound and a shake of its card.
    static constexpr const char* kLockedSound = "locked.wav";
    static Home* create();
    bool init() override;
    // Drawn for the design area: fitted into the visible part, its backdrop and the level strip
    // across all of it, the small buttons in its corners.
    void onVisibleRectChanged(const engine::Rect& visible) override;

    // Levels 2 and on stay closed while locked; level 1 always opens.
    void openLevel(int level);
    void focusOnLevel(int level);
    void shakeLockedCard(int level);
    void enableOrDisableSound(engine::Ref* item);
    void goRating(engine::Ref* item);
    void goFacebook(engine::Ref* item);
    void inflateMenu(engine::Ref* item);
    void shareGame(engine::Ref* item);
    void help(engine::Ref* item);
    // Lays the controls screen over this one.
    void controls(engine::Ref* item);
    void close(engine::Ref* item);
    void openHelp(float dt);
    void checkIsItFirstTime();

    void addLevelButtons();
    void addSoundButton();
    void addOtherButtons();
    // The way into the player's own courses and the editor, in the top right corner.
    void addMyCoursesButton();
    static constexpr float kMyCoursesButtonScale = 0.55f;
    // One card of the strip: `text` in its top band, the medal won on the course `records`
    // ("" for none).
    enum class Card { Open, Locked, Damaged };
    void createOpenLevelSprite(const std::string& normal, const std::string& pressed, engine::Menu* menu, Card card,
                               const std::string& text, const std::string& records, Action action);
    // The item added, or nullptr when its pictures are missing.
    engine::MenuItem* OtherButtons(float scale, const std::string& normal, const std::string& pressed,
                                   engine::Menu* menu, Action action);
    // Hands the keyboard focus the items a player can reach now.
    void refreshFocus();

    engine::Size winSize;
    engine::Size visibleSize;
    engine::Vec2 visibleOrigin;
    float contentScale = 1.f;
    engine::UserDefault* settings = nullptr;
    bool soundEnabled = false;
    bool otherButtonsCollapsed = false;
    engine::Menu* soundMenu = nullptr;
    engine::Menu* otherButtonsMenu = nullptr;
    engine::Menu* levelMenu = nullptr;
    engine::Menu* quitMenu = nullptr;
    engine::Menu* myCoursesMenu = nullptr;
    engine::MenuItem* myCoursesItem = nullptr;
    engine::Menu* toggleMenu = nullptr;
    engine::Menu* controlsMenu = nullptr;
    engine::Node* backdrop = nullptr;
    engine::Node* levelStrip = nullptr;
    engine::MenuFocus* focus = nullptr;
    engine::MenuItem* quitItem = nullptr;
    engine::MenuItem* toggleItem = nullptr;
    engine::MenuItem* rowToggleItem = nullptr;
    engine::MenuItem* controlsItem = nullptr;
    std::vector<bool> levelLocked;       // by level - 1
    std::vector<engine::Vec2> cardRest;  // where each card sits when it is not shaking

protected:
    template <class T, class... Args>
    friend T* engine::createAutoreleased(Args&&... args);
    Home() = default;
};
