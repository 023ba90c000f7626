// SPDX-License-Identifier: MIT
#include "game/screens/Pause.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/Scene.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuFocus.h"
#include "engine/ui/MenuItem.h"
#include "engine/storage/UserDefault.h"
#include "engine/text/Translate.h"
#include "game/records/BestRunFile.h"
#include "game/records/BestRuns.h"
#include "game/screens/Button.h"
#include "game/screens/GameOver.h"
#include "game/input/InputMap.h"
#include "game/level/LevelScene.h"
#include "game/level/Levels.h"
#include "game/menus/Home.h"
#include "game/menus/KeysScreen.h"
#include "game/shell/GameFont.h"
#include "game/shell/Layout.h"

#include <algorithm>

#include <utility>

using namespace engine;

namespace {
// The top of the keys' lines, below the buttons' centres, in window heights.
constexpr float kKeysBelowMenu = 0.1f;
// The controls screen's button, under the keys' lines.
constexpr float kControlsBelowMenu = 0.285f;
// These names serve both the loaders below and listFiles, so a picture renamed here stays in the
// list of what the screen needs.
constexpr const char* kButtonImage = "pauseButton.png";
constexpr const char* kButtonPressedImage = "pauseButtonClicked.png";
constexpr const char* kBackground = "pauseBackground.png";
}  // namespace

// The controls screen opens from this menu, so its files are listed along with the menu's own.
void Pause::listFiles(AssetList& out) {
    out.add({kButtonImage, kButtonPressedImage, kBackground, kGameFont});
    Button::listFiles(out);
    KeysScreen::listFiles(out);
}

// Without the button's picture there is no menu and no key listener either, and the caller gets
// nullptr, which placePauseButton accepts. Otherwise the returned menu is what placePauseButton
// takes to move the button when the visible part changes.
Menu* Pause::addPauseButton(Node* parent) {
    Director& director = Director::getInstance();
    MenuItemImage* item = MenuItemImage::create(kButtonImage, kButtonPressedImage, &Pause::pauseGame);
    if (!item) return nullptr;
    item->setAnchorPoint(Vec2(1.f, 1.f));

    Menu* menu = Menu::create();
    menu->setAnchorPoint(Vec2(1.f, 1.f));
    menu->addChild(item);
    placePauseButton(menu, director.getVisibleRect());
    parent->addChild(menu, 1);

    // The listener is registered on the button's menu, and the item it captures is that menu's
    // child. A pause key therefore goes the same way as a press on the button, through the guards
    // in pauseGame.
    auto* keys = EventListenerKeyboard::create();
    // Read at each press: the keys may change on the controls screen while the level waits.
    keys->onKeyPressed = [item](int key, Event*) {
        const std::vector<int> pauseKeys = input::codesFor(input::Action::Pause);
        if (std::find(pauseKeys.begin(), pauseKeys.end(), key) != pauseKeys.end()) pauseGame(item);
    };
    director.getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, menu);
    return menu;
}

// The scale is set afresh from the picture's own height, so repeated calls do not add up. With 640
// visible and a picture 128 high it is 0.1 * 640 / 128 = 0.5, which shows the button 64 high. A
// height of 0 is passed over because it would be divided by.
void Pause::placePauseButton(Menu* menu, const Rect& visible) {
    if (!menu) return;
    menu->setPosition(visible.getMaxX(), visible.getMaxY());
    for (Node* item : menu->getChildren()) {
        const float height = item->getContentSize().height;
        if (height > 0) item->setScale(0.1f * visible.size.height / height);
    }
}

// The argument is not used: the button, the pause keys and pauseNow, which passes nullptr, all
// come through here.
void Pause::pauseGame(Ref*) {
    Director& director = Director::getInstance();
    if (director.isPaused()) return;
    Scene* running = director.getRunningScene();
    // A second press while the menu slides in (the director pauses only after it) must not lay
    // a second menu that Resume would leave behind.
    if (!running || running->getChildByTag(kTag) || running->getChildByTag(GameOver::kTag)) return;
    // The new layer takes the running scene as its levelScene while it is built, the same scene it
    // is added to here. resume later looks for the menu there.
    running->addChild(showPause());
}

void Pause::pauseNow() {
    Director& director = Director::getInstance();
    Scene* running = director.getRunningScene();
    if (!running || director.isPaused()) return;
    pauseGame(nullptr);
    // This finds the menu just opened or one that was still sliding in. Stopping its actions drops
    // the delayed call of pauseDirector, which is made here at once instead. With a result on
    // screen pauseGame adds no menu, so nothing is found and the director runs on.
    if (auto* menu = dynamic_cast<Pause*>(running->getChildByTag(kTag))) {
        menu->stopAllActions();
        menu->pauseDirector(menu);
    }
}

// The director is resumed only when a menu was there to take off, so a pause that came from
// elsewhere is left as it is.
void Pause::closeMenu(Scene* scene) {
    if (!scene || !scene->getChildByTag(kTag)) return;
    scene->removeChildByTag(kTag, true);
    Director::getInstance().resume();
}

// The layer comes back autoreleased, so the caller has to add it to a scene right away to keep it,
// as pauseGame does.
Pause* Pause::showPause() {
    AudioEngine::pauseAll();
    auto* layer = new Pause();
    layer->init();
    layer->autorelease();
    return layer;
}

Pause::~Pause() = default;

// Everything is built one window height above its final place, and itemsAction brings it down.
// With a height of 640 the title starts at 1.7 * 640 = 1088 and lands at 448.
bool Pause::init() {
    if (!Layer::init()) return false;
    Director& director = Director::getInstance();
    winSize = director.getWinSize();
    levelScene = director.getRunningScene();
    const float W = winSize.width;
    const float H = winSize.height;

    background = Sprite::create(kBackground);
    if (background) {
        background->setPosition(0.5f * W, 1.5f * H);
        background->setScaleX(W / background->getContentSize().width);
        background->setScaleY(H / background->getContentSize().height);
    }

    titleLabel = Label::createWithTTF(text::tr("-Paused-"), kGameFont, 50, Size(0, 0), TextHAlignment::LEFT,
                                      TextVAlignment::TOP);
    titleLabel->setPosition(0.5f * W, 1.7f * H);
    titleLabel->setColor(Color3B::ORANGE);
    addChild(titleLabel, 1);

    menu = Menu::create();
    menu->setPosition(0.5f * W, 1.4f * H);
    Button::createButton(text::tr("Home"), 0.7f, menu, [this](Ref* item) { goHome(item); });
    Button::createButton(text::tr("Replay"), 0.7f, menu, [this](Ref* item) { replay(item); });
    // Resume has to stay the last button of the row, because the focus made below starts on the
    // menu's last item.
    Button::createButton(text::tr("Resume"), 0.7f, menu, [this](Ref* item) { resume(item); });
    menu->alignItemsHorizontallyWithPadding(0.08f * W);
    // This comes after the row is aligned, so the switch's menu, itself a child of the row, is not
    // lined up as a fourth button. The focus does not exist yet; its items are set further down.
    addGhostSwitch();

    // The keys, under the buttons on the board.
    keysLabel = input::label(11);
    keysLabel->setColor(Color3B::YELLOW);
    keysLabel->setAnchorPoint(Vec2(0.5f, 1.f));
    keysLabel->setPosition(0.5f * W, (1.4f - kKeysBelowMenu) * H);
    addChild(keysLabel, 1);

    controlsMenu = Menu::create();
    controlsMenu->setPosition(0.5f * W, (1.4f - kControlsBelowMenu) * H);
    Button::createButton(text::tr("Controls"), 0.5f, controlsMenu, [this](Ref* item) { openControls(item); });
    addChild(controlsMenu, 1);

    addChild(menu, 1);
    if (background) addChild(background, 0);
    setTag(kTag);
    onVisibleRectChanged(director.getVisibleRect());

    // Keys work the menu: Resume is the obvious choice, and the pause keys close it again.
    focus = MenuFocus::createModalOnLast(menu);
    // The keys walk over three menus, not just the row. ghostMenu is still nullptr here when
    // addGhostSwitch found no ghost to offer.
    focus->setItems(MenuFocus::itemsOf({menu, ghostMenu, controlsMenu}));
    // showKeys writes to both the label and the focus, so it can run only once both exist.
    showKeys();
    focus->setBackAction([this] { resume(nullptr); });
    addChild(focus, 2);

    // The delay equals the 0.5 s of the moves in itemsAction, so the director stops as the board
    // arrives. Change the two together.
    runAction(Sequence::create(CallFuncN::create([this](Node* node) { itemsAction(node); }), DelayTime::create(0.5f),
                               CallFuncN::create([this](Node* node) { pauseDirector(node); })));
    return true;
}

void Pause::onVisibleRectChanged(const Rect& visible) {
    layout::fitToVisible(this, visible);
    layout::coverVisible(background, this, visible);
    Layer::onVisibleRectChanged(visible);
}

// Each piece drops by exactly one window height. The ghost switch needs no move of its own, being
// a child of the row.
void Pause::itemsAction(Node*) {
    const float W = winSize.width;
    const float H = winSize.height;
    titleLabel->runAction(MoveTo::create(0.5f, Vec2(0.5f * W, 0.7f * H)));
    menu->runAction(MoveTo::create(0.5f, Vec2(0.5f * W, 0.4f * H)));
    keysLabel->runAction(MoveTo::create(0.5f, Vec2(0.5f * W, (0.4f - kKeysBelowMenu) * H)));
    controlsMenu->runAction(MoveTo::create(0.5f, Vec2(0.5f * W, (0.4f - kControlsBelowMenu) * H)));
    if (background) background->runAction(MoveTo::create(0.5f, Vec2(0.5f * W, 0.5f * H)));
}

void Pause::pauseDirector(Node*) {
    // Moves started from inside an action take their first step a frame later, so they would
    // freeze one step short of the end when the director pauses: land them now.
    const float W = winSize.width;
    const float H = winSize.height;
    // These are the end points of itemsAction again, and the two lists must agree, or the board
    // would jump when the director pauses. The background may be nullptr when its picture did not
    // load.
    const std::pair<Node*, Vec2> ends[] = {{titleLabel, Vec2(0.5f * W, 0.7f * H)},
                                           {menu, Vec2(0.5f * W, 0.4f * H)},
                                           {keysLabel, Vec2(0.5f * W, (0.4f - kKeysBelowMenu) * H)},
                                           {controlsMenu, Vec2(0.5f * W, (0.4f - kControlsBelowMenu) * H)},
                                           {background, Vec2(0.5f * W, 0.5f * H)}};
    for (const auto& [node, end] : ends) {
        if (!node) continue;
        // A move left running would go on from its old course once the director resumes, so it is
        // stopped before the node is set on its end.
        node->stopAllActions();
        node->setPosition(end);
    }
    Director::getInstance().pause();
}

void Pause::goHome(Ref*) {
    Director::getInstance().resume();
    Director::getInstance().pushScene(Home::createScene(levelScene ? levelFromSceneTag(levelScene->getTag()) : 0));
}

// The level comes from the tag of the scene the menu lies on. Without a parent, or with a tag that
// gives no positive number, level 1 is started.
void Pause::replay(Ref*) {
    Node* parent = getParent();
    const int level = parent ? levelFromSceneTag(parent->getTag()) : 0;
    Director::getInstance().pushScene(createLevelScene(level > 0 ? level : 1));
    Director::getInstance().resume();
}

// Called by init and again after each switch. No switch appears outside a level, during a
// playback, or when the level has neither a ghost running nor a whole stored best run.
void Pause::addGhostSwitch() {
    LevelScene* level = LevelScene::fromScene(levelScene);
    UserDefault& store = UserDefault::getInstance();
    if (!level || level->isPlayingBack() ||
        !(level->getGhost() || BestRunFile::isWhole(store, level->levelData().records)))
        return;
    if (!ghostMenu) {
        // A child of the button row, so it slides in with it.
        ghostMenu = Menu::create();
        // Above the row: the keys are listed under it.
        ghostMenu->setPosition(0.f, 0.16f * winSize.height);
        menu->addChild(ghostMenu);
    }
    // This has to be asked before the children are removed, since the focused item may be the very
    // button about to go.
    const bool wasFocused = focus && focus->getFocused() && focus->getFocused()->getParent() == ghostMenu;
    ghostMenu->removeAllChildren();
    // The button names the present state, not what a press would do: "Ghost: on" means that the
    // ghost is shown now.
    const bool shown = store.getBoolForKey(BestRuns::kGhostShown, BestRuns::kGhostShownDefault);
    Button::createButton(shown ? text::tr("Ghost: on") : text::tr("Ghost: off"), 0.55f, ghostMenu,
                         [this](Ref* item) { switchGhost(item); });
    // The rebuilt switch takes the old one's place in the keys' walk.
    if (focus) {
        focus->setItems(MenuFocus::itemsOf({menu, ghostMenu, controlsMenu}));
        const auto rebuilt = MenuFocus::itemsOf({ghostMenu});
        if (wasFocused && !rebuilt.empty()) focus->focus(rebuilt.front());
    }
}

// The new choice is stored before the switch is rebuilt, because addGhostSwitch reads its wording
// from the store.
void Pause::switchGhost(Ref*) {
    UserDefault& store = UserDefault::getInstance();
    const bool shown = !store.getBoolForKey(BestRuns::kGhostShown, BestRuns::kGhostShownDefault);
    store.setBoolForKey(BestRuns::kGhostShown, shown);
    // A level started without its ghost gets it from the next start.
    if (LevelScene* level = LevelScene::fromScene(levelScene)) level->setGhostShown(shown);
    addGhostSwitch();
}

// The callback holds a counted reference, so the menu it writes to still exists even if it has
// left its scene by then.
void Pause::openControls(Ref*) {
    // The board names the keys and the focus closes on the pause keys: both follow the changes.
    KeysScreen::open([keep = RefPtr<Pause>(this)] { keep->showKeys(); });
}

void Pause::showKeys() {
    keysLabel->setString(input::lines());
    focus->setBackKeys(input::codesFor({input::Action::Pause, input::Action::Back}));
}

// Taking the layer off its scene may free it, so the removal comes last and no member may be used
// after it.
void Pause::resume(Ref*) {
    Director::getInstance().resume();
    if (levelScene) levelScene->removeChildByTag(kTag, true);
}
