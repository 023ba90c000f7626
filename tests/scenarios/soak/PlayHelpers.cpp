// SPDX-License-Identifier: MIT
#include "PlayHelpers.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "game/screens/GameOver.h"
#include "game/level/LevelScene.h"
#include "game/screens/Pause.h"
#include "game/menus/Help.h"
#include "game/menus/Home.h"
#include "game/menus/KeysScreen.h"
#include "game/menus/RatingPopup.h"
#include "game/menus/Start.h"

#include <fstream>
#include <functional>

#include <unistd.h>

using namespace engine;

namespace play {

// Looks at the director's running scene from outside and turns its node tree into facts a test can
// act on. One path classifies the scene by its tag and child types into a Screen, which can then
// be printed for failure messages, such as "level3+pause+rating". The other walks the tree for
// menu items that can be pressed, narrows them by caption and gives the point to tap. Nothing is
// cached between calls, and the returned item pointers still belong to the scene.
std::string Screen::describe() const {
    std::string s;
    switch (kind) {
    case Kind::None: s = "none"; break;
    case Kind::Start: s = "start"; break;
    case Kind::Home: s = "home"; break;
    case Kind::Help: s = "help"; break;
    case Kind::Level: s = "level" + std::to_string(level); break;
    case Kind::Other: s = "other"; break;
    }
    if (pause) s += "+pause";
    if (result) s += "+result";
    if (rating) s += "+rating";
    if (controls) s += "+controls";
    return s;
}

// Kind and overlay flags are independent, so a paused level keeps Kind::Level with pause set.
// Without a running scene the result stays Kind::None; an unrecognised scene gives Kind::Other.
Screen currentScreen() {
    Screen screen;
    Scene* scene = Director::getInstance().getRunningScene();
    if (!scene) return screen;
    screen.kind = Screen::Kind::Other;
    if (scene->getTag() == Help::kSceneTag) screen.kind = Screen::Kind::Help;
    for (Node* child : scene->getChildren()) {
        if (dynamic_cast<Start*>(child)) screen.kind = Screen::Kind::Start;
        if (dynamic_cast<Home*>(child)) screen.kind = Screen::Kind::Home;
        if (dynamic_cast<Pause*>(child)) screen.pause = true;
        if (dynamic_cast<RatingPopup*>(child)) screen.rating = true;
        if (dynamic_cast<KeysScreen*>(child)) screen.controls = true;
    }
    // Checked last so that a level overrides any kind set above. The result board counts whether
    // it hangs under the level or directly under the scene.
    if (LevelScene* level = LevelScene::fromScene(scene)) {
        screen.kind = Screen::Kind::Level;
        screen.level = level->levelData().level;
        for (Node* child : level->getChildren())
            if (dynamic_cast<GameOver*>(child)) screen.result = true;
        for (Node* child : scene->getChildren())
            if (dynamic_cast<GameOver*>(child)) screen.result = true;
    }
    return screen;
}

namespace {

// A node's own flag says nothing about a hidden ancestor, so each parent is asked too.
bool shownUpToScene(const Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// Depth-first and exact match; the text of `node` itself is not tested, only its descendants.
bool hasCaption(const Node* node, const std::string& caption) {
    for (const Node* child : node->getChildren()) {
        if (const auto* label = dynamic_cast<const Label*>(child); label && label->getString() == caption) return true;
        if (hasCaption(child, caption)) return true;
    }
    return false;
}

}  // namespace

bool moving(const Node* node) {
    for (; node; node = node->getParent())
        if (node->getNumberOfRunningActions() > 0) return true;
    return false;
}

// The box is in the parent's coordinates, so the parent converts it: origin (10, 20) and size
// 40x30 give local (30, 35).
Vec2 centreOf(const MenuItem* item) {
    const Rect box = item->rect();
    const Vec2 local(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
    return item->getParent() ? item->getParent()->convertToWorldSpace(local) : local;
}

std::vector<MenuItem*> pressableItems(Scene* scene) {
    std::vector<MenuItem*> items;
    if (!scene) return items;
    const Size win = Director::getInstance().getWinSize();
    // A std::function because the lambda calls itself.
    std::function<void(Node*)> walk = [&](Node* node) {
        for (Node* child : node->getChildren()) {
            if (auto* menu = dynamic_cast<Menu*>(child); menu && menu->isEnabled() && shownUpToScene(menu)) {
                for (Node* entry : menu->getChildren()) {
                    auto* item = dynamic_cast<MenuItem*>(entry);
                    if (!item || !item->isEnabled() || !item->isVisible()) continue;
                    const Vec2 c = centreOf(item);
                    if (c.x >= 0 && c.y >= 0 && c.x <= win.width && c.y <= win.height) items.push_back(item);
                }
            }
            // Descends even below a disabled or hidden menu; nested menus are judged on their own.
            walk(child);
        }
    };
    walk(scene);
    return items;
}

MenuItem* itemCaptioned(Scene* scene, const std::string& caption) {
    for (MenuItem* item : pressableItems(scene))
        if (hasCaption(item, caption)) return item;
    return nullptr;
}

std::size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    // The first two fields count pages, and only the second is wanted: 2560 resident pages of 4096
    // bytes give 10 MiB. A failed read gives 0.
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

std::size_t nodeCount(const Node* root) {
    if (!root) return 0;
    std::size_t n = 1;
    for (const Node* child : root->getChildren()) n += nodeCount(child);
    return n;
}

}  // namespace play
