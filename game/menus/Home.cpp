// SPDX-License-Identifier: MIT
#include "game/menus/Home.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuFocus.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"
#include "engine/text/Translate.h"
#include "engine/text/Utf8.h"
#include "game/records/BestRuns.h"
#include "game/level/LevelFiles.h"
#include "game/level/Levels.h"
#include "game/editor/MyCourses.h"
#include "game/menus/Help.h"
#include "game/menus/KeysScreen.h"
#include "game/menus/Start.h"
#include "game/screens/Button.h"
#include "game/menus/Toast.h"
#include "game/shell/HostBridge.h"
#include "game/shell/Layout.h"
#include "game/shell/StoredSettings.h"

#include "game/records/RecordKey.h"

using namespace engine;

namespace {
// A player's course that names no card of its own, and a damaged one, show the first level's.
constexpr const char* kPlayerCourseCard = "level1Button.png";
const Color3B kDamagedTint(110, 110, 110);
// What the card's top band holds of a course's name at its size.
constexpr std::size_t kCardTitleChars = 14;
// A locked card's shake: a sixtieth of the window each way, in steps of this many seconds.
constexpr float kShakeWidth = 1.f / 60.f;
constexpr float kShakeStep = 0.04f;
}  // namespace

Scene* Home::createScene(int focusLevel) {
    Scene* scene = Scene::create();
    if (Home* layer = Home::create()) {
        scene->addChild(layer);
        layer->focusOnLevel(focusLevel);
    }
    return scene;
}

void Home::focusOnLevel(int level) {
    const auto& cards = levelMenu ? levelMenu->getChildren() : std::vector<Node*>{};
    if (level < 1 || level > static_cast<int>(cards.size()) || !focus) return;
    if (auto* item = dynamic_cast<MenuItem*>(cards[static_cast<std::size_t>(level - 1)])) {
        focus->focus(item);
        if (auto* strip = dynamic_cast<ScrollView*>(levelStrip)) strip->scrollToShow(item);
    }
}

Home* Home::create() { return createAutoreleased<Home>(); }

bool Home::init() {
    if (!Layer::init()) return false;
    scheduleOnce([this](float dt) { openHelp(dt); }, 2.0f, "openHelp");

    Director& director = Director::getInstance();
    winSize = director.getWinSize();
    visibleSize = director.getVisibleSize();
    visibleOrigin = director.getVisibleOrigin();
    contentScale = director.getContentScaleFactor();
    settings = &UserDefault::getInstance();
    checkIsItFirstTime();
    const float W = winSize.width;
    const float H = winSize.height;

    if (Sprite* background = Sprite::create("greenBackground.png")) {
        background->setScaleX(W / background->getContentSize().width);
        background->setScaleY(H / background->getContentSize().height);
        background->setPosition(0.5f * W, 0.5f * H);
        addChild(background, -1);
        backdrop = background;
    }

    if (Sprite* title = Sprite::create("name.png")) {
        title->setScale(title->getScale() * contentScale * 0.6f);
        // The title spans three quarters of the width.
        title->setScaleX(W / title->getContentSize().width * 0.75f);
        title->setPosition(0.5f * W, 0.75f * H);
        addChild(title, 0);
    }

    quitMenu = Menu::create();
    if (MenuItemImage* quit = MenuItemImage::create("end.png", "endClicked.png", [this](Ref* item) { close(item); })) {
        quit->setScale(contentScale * 0.4f);
        quitMenu->addChild(quit);
        quitItem = quit;
    }
    addChild(quitMenu, 1);
    addMyCoursesButton();
    // The controls screen's way in, in the top corner: always in sight, away from the row.
    controlsMenu = Menu::create();
    controlsItem =
        OtherButtons(0.55f, "controls.png", "controlsClicked.png", controlsMenu, [this](Ref* i) { controls(i); });
    addChild(controlsMenu, 1);

    addLevelButtons();
    soundEnabled = settings->getBoolForKey(StoredSettings::kIsSoundEnable, StoredSettings::kIsSoundEnableDefault);
    addSoundButton();
    addOtherButtons();
    onVisibleRectChanged(director.getVisibleRect());

    focus = MenuFocus::create();
    // Esc only points at the way out; quitting takes a deliberate Enter.
    focus->setBackAction([this] { focus->focus(quitItem); });
    addChild(focus, 10);
    // The strip's first button: the strip stays where a pointer player expects it.
    refreshFocus();
    return true;
}

void Home::onVisibleRectChanged(const Rect& visible) {
    layout::fitToVisible(this, visible);
    const Rect own = layout::visibleIn(this, visible);
    visibleOrigin = own.origin;
    visibleSize = own.size;
    layout::coverVisible(backdrop, this, visible);
    if (levelStrip) {
        levelStrip->setPositionX(own.getMinX());
        levelStrip->setContentSize(Size(own.size.width, winSize.height));
    }
    quitMenu->setPosition(layout::visiblePoint(this, visible, 0.05f, 0.08f));
    if (myCoursesMenu) myCoursesMenu->setPosition(layout::visiblePoint(this, visible, 0.89f, 0.92f));
    if (soundMenu) soundMenu->setPosition(layout::visiblePoint(this, visible, 0.95f, 0.08f));
    controlsMenu->setPosition(layout::visiblePoint(this, visible, 0.05f, 0.92f));
    for (Menu* menu : {otherButtonsMenu, toggleMenu})
        if (menu) menu->setPosition(layout::visiblePoint(this, visible, 0.5f, 0.1f));
    Layer::onVisibleRectChanged(visible);
}

void Home::refreshFocus() {
    if (!focus) return;
    std::vector<MenuItem*> items;
    for (Node* child : levelMenu->getChildren()) items.push_back(dynamic_cast<MenuItem*>(child));
    items.push_back(quitItem);
    if (myCoursesItem) items.push_back(myCoursesItem);
    // A folded row lies stacked under its show/hide button: only that button is reachable then.
    // The row's own show/hide copy always sits under it.
    items.push_back(toggleItem);
    if (!otherButtonsCollapsed)
        for (Node* child : otherButtonsMenu->getChildren())
            if (child != rowToggleItem) items.push_back(dynamic_cast<MenuItem*>(child));
    if (soundMenu && !soundMenu->getChildren().empty())
        items.push_back(dynamic_cast<MenuItem*>(soundMenu->getChildren().front()));
    items.push_back(controlsItem);
    focus->setItems(items);
}

void Home::addMyCoursesButton() {
    myCoursesMenu = Menu::create();
    Button::createButton(text::tr("My courses"), kMyCoursesButtonScale, myCoursesMenu,
                         [](Ref*) { Director::getInstance().pushScene(MyCourses::createScene()); });
    if (!myCoursesMenu->getChildren().empty())
        myCoursesItem = dynamic_cast<MenuItem*>(myCoursesMenu->getChildren().front());
    addChild(myCoursesMenu, 1);
}

void Home::checkIsItFirstTime() { StoredSettings::checkIsItFirstTime(*settings); }

void Home::addLevelButtons() {
    levelLocked.assign(static_cast<std::size_t>(levelCount()), false);
    // A player's own course is never locked.
    for (int level = 1; level <= stockLevelCount(); ++level)
        levelLocked[level - 1] =
            settings->getBoolForKey(StoredSettings::lockLevelKey(level), StoredSettings::lockLevelDefault(level));

    const float W = winSize.width;
    const float H = winSize.height;
    ScrollView* strip = ScrollView::create();
    strip->setDirection(ScrollView::Direction::HORIZONTAL);
    strip->setBounceEnabled(true);
    strip->setAnchorPoint(Vec2(0.f, 0.5f));
    strip->setPosition(Vec2(0.f, 0.5f * H));
    strip->setTouchEnabled(true);

    levelMenu = Menu::create();
    for (int level = 1; level <= levelCount(); ++level) {
        const LevelData& data = levelData(level);
        const std::string image = data.button.empty() ? kPlayerCourseCard : data.button;
        createOpenLevelSprite(image, image, levelMenu, levelLocked[level - 1] ? Card::Locked : Card::Open,
                              data.title.empty() ? std::to_string(level) : data.title, data.records,
                              [this, level](Ref*) { openLevel(level); });
    }
    // A damaged course of the player's is a greyed card; pressing it says what is wrong.
    for (const DamagedCourse& damaged : damagedPlayerCourses()) {
        createOpenLevelSprite(kPlayerCourseCard, kPlayerCourseCard, levelMenu, Card::Damaged, text::tr("Damaged"), "",
                              [this, damaged](Ref*) { Toast::show(this, damaged.error); });
    }
    // Each button takes a slot of 0.21 W of the strip (itself, its padding and its share of the
    // margins); the row sits in the strip's middle.
    const std::size_t cards = levelMenu->getChildren().size();
    const float rowWidth = 0.21f * static_cast<float>(cards) * W;
    levelMenu->alignItemsHorizontallyWithPadding(0.05f * W);
    cardRest.clear();
    for (Node* card : levelMenu->getChildren()) cardRest.push_back(card->getPosition());
    levelMenu->setAnchorPoint(Vec2(0.f, 0.5f));
    levelMenu->setPosition(Vec2(0.5f * rowWidth, 0.5f * H));

    strip->setContentSize(Size(W, H));
    strip->setInnerContainerSize(Size(rowWidth, 0.5f * H));
    strip->addChild(levelMenu);
    addChild(strip);
    levelStrip = strip;
}

void Home::createOpenLevelSprite(const std::string& normal, const std::string& pressed, Menu* menu, Card card,
                                 const std::string& text, const std::string& records, Action action) {
    Sprite* normalSprite = Sprite::create(normal);
    Sprite* pressedSprite = Sprite::create(pressed);
    if (!normalSprite || !pressedSprite) return;

    auto addBadge = [this](Sprite* owner, const char* image, float k) {
        Sprite* badge = Sprite::create(image);
        if (!badge) return;
        // Measured at the layout scale: a badge keeps its size on the button in any window.
        badge->setScale(owner->getScale() * kLayoutContentScale * k);
        const Size box = owner->getBoundingBox().size;
        badge->setPosition(0.5f * box.width, 0.05f * box.height);
        owner->addChild(badge);
    };
    switch (card) {
    case Card::Locked:
        addBadge(normalSprite, "lock.png", 0.4f);
        addBadge(pressedSprite, "lock.png", 0.4f);
        break;
    case Card::Open:
        addBadge(normalSprite, "play.png", 0.3f);
        addBadge(pressedSprite, "playCl.png", 0.3f);
        break;
    case Card::Damaged:
        // Nothing to play: greyed, without the play badge.
        for (Sprite* picture : {normalSprite, pressedSprite}) picture->setColor(kDamagedTint);
        break;
    }

    // A course's own name is longer than a number: smaller, and cut to what the band holds.
    const bool named = !isStockRecords(records);
    const std::string shown = named && engine::text::utf8Length(text) > kCardTitleChars
                                  ? engine::text::utf8Prefix(text, kCardTitleChars - 1) + "…"
                                  : text;
    Label* number = Label::createWithTTF(shown, "FORTE.TTF", named ? 24 : 50);
    number->setColor(Color3B::ORANGE);
    const Size box = normalSprite->getBoundingBox().size;
    number->setPosition(0.5f * box.width, 0.95f * box.height);
    // The button's own units shrink as the content scale grows; the number keeps its share.
    number->setScale(kLayoutContentScale / contentScale);
    normalSprite->addChild(number);

    // The best medal won on the level, hung in the picture's top left corner: under the number
    // its ribbon hid the digits, worst on a focused card, whose frame crosses them too.
    constexpr float kMedalX = 0.18f;
    constexpr float kMedalY = 0.74f;
    const std::string medal = records.empty() ? "" : BestRuns::medalImage(BestRuns::stored(*settings, records).medal);
    for (Sprite* owner : {normalSprite, pressedSprite}) {
        Sprite* badge = medal.empty() ? nullptr : Sprite::create(medal);
        if (!badge) break;
        badge->setScale(owner->getScale() * kLayoutContentScale * 0.4f);
        const Size size = owner->getBoundingBox().size;
        badge->setPosition(kMedalX * size.width, kMedalY * size.height);
        owner->addChild(badge);
    }

    MenuItemSprite* item = MenuItemSprite::create(normalSprite, pressedSprite, std::move(action));
    item->setScale(contentScale * 0.18f);
    menu->addChild(item);
}

void Home::openLevel(int level) {
    if (level > 1 && levelLocked[level - 1]) {
        shakeLockedCard(level);
        return;
    }
    level_files::openWhenReady(this, level, [level] { Director::getInstance().pushScene(createLevelScene(level)); });
}

void Home::shakeLockedCard(int level) {
    if (soundEnabled) AudioEngine::play2d(kLockedSound);
    const auto index = static_cast<std::size_t>(level - 1);
    const auto& cards = levelMenu->getChildren();
    if (index >= cards.size() || index >= cardRest.size()) return;
    Node* card = cards[index];
    // From its resting place each time, so presses in quick succession never walk it away.
    card->stopAllActions();
    card->setPosition(cardRest[index]);
    const float d = kShakeWidth * winSize.width;
    card->runAction(
        Sequence::create(MoveBy::create(kShakeStep, Vec2(d, 0.f)), MoveBy::create(2 * kShakeStep, Vec2(-2 * d, 0.f)),
                         MoveBy::create(2 * kShakeStep, Vec2(2 * d, 0.f)), MoveBy::create(kShakeStep, Vec2(-d, 0.f)),
                         CallFunc::create([card, rest = cardRest[index]] { card->setPosition(rest); })));
}

// Used by init and again after each toggle, so it places the menu itself instead of waiting for
// the next window change. The tag lets enableOrDisableSound find the old menu.
void Home::addSoundButton() {
    soundMenu = Menu::create();
    soundMenu->setPosition(layout::visiblePoint(this, Director::getInstance().getVisibleRect(), 0.95f, 0.08f));
    soundMenu->setTag(kSoundMenuTag);
    const char* image = soundEnabled ? "soundEnable.png" : "soundDisable.png";
    if (MenuItemImage* item = MenuItemImage::create(image, image, [this](Ref* i) { enableOrDisableSound(i); })) {
        item->setScale(contentScale * 0.4f);
        soundMenu->addChild(item);
    }
    addChild(soundMenu);
}

void Home::enableOrDisableSound(Ref*) {
    const bool was = settings->getBoolForKey(StoredSettings::kIsSoundEnable, StoredSettings::kSoundToggleDefault);
    settings->setBoolForKey(StoredSettings::kIsSoundEnable, !was);
    settings->flush();
    soundEnabled = !was;
    const bool focused = focus && soundMenu && focus->getFocused() && focus->getFocused()->getParent() == soundMenu;
    if (getChildByTag(kSoundMenuTag)) removeChildByTag(kSoundMenuTag, true);
    addSoundButton();
    refreshFocus();
    if (focused && !soundMenu->getChildren().empty())
        focus->focus(dynamic_cast<MenuItem*>(soundMenu->getChildren().front()));
}

void Home::addOtherButtons() {
    otherButtonsMenu = Menu::create();
    const Vec2 position = visibleOrigin + Vec2(0.5f * visibleSize.width, 0.1f * visibleSize.height);
    otherButtonsMenu->setPosition(position);
    OtherButtons(0.5f, "rate.png", "rateClicked.png", otherButtonsMenu, [this](Ref* i) { goRating(i); });
    OtherButtons(0.5f, "fb.png", "fbClicked.png", otherButtonsMenu, [this](Ref* i) { goFacebook(i); });
    rowToggleItem = OtherButtons(0.5f, "showButtons.png", "showButtonsClicked.png", otherButtonsMenu,
                                 [this](Ref* i) { inflateMenu(i); });
    OtherButtons(0.5f, "shareButton.png", "shareButtonClicked.png", otherButtonsMenu, [this](Ref* i) { shareGame(i); });
    OtherButtons(0.5f, "help.png", "helpClicked.png", otherButtonsMenu, [this](Ref* i) { help(i); });
    // Not aligned: all of them start stacked at the menu's origin, folded.
    addChild(otherButtonsMenu, 0);

    toggleMenu = Menu::create();
    toggleMenu->setPosition(position);
    toggleItem =
        OtherButtons(0.6f, "showButtons.png", "showButtonsClicked.png", toggleMenu, [this](Ref* i) { inflateMenu(i); });
    addChild(toggleMenu, 1);
    otherButtonsCollapsed = true;
}

MenuItem* Home::OtherButtons(float scale, const std::string& normal, const std::string& pressed, Menu* menu,
                             Action action) {
    Sprite* normalSprite = Sprite::create(normal);
    Sprite* pressedSprite = Sprite::create(pressed);
    if (!normalSprite || !pressedSprite) return nullptr;
    MenuItemSprite* item = MenuItemSprite::create(normalSprite, pressedSprite, std::move(action));
    item->setScale(item->getScale() * contentScale * scale);
    menu->addChild(item, 1);
    return item;
}

// Folding uses a negative padding rather than moving items to the origin. For items of equal width
// b, neighbours end up 0.5 b - 0.03 W apart: with W at 1000 and b at 60 that is 0, a full stack,
// and with b at 80 it is 10.
void Home::inflateMenu(Ref*) {
    if (otherButtonsCollapsed) {
        otherButtonsMenu->alignItemsHorizontallyWithPadding(0.03f * winSize.width);
        otherButtonsCollapsed = false;
    } else {
        const auto& items = otherButtonsMenu->getChildren();
        const float b = items.empty() ? 0.f : items.front()->getBoundingBox().size.width;
        // Pulls the row back together under the show/hide button.
        otherButtonsMenu->alignItemsHorizontallyWithPadding(-(0.03f * winSize.width + 0.5f * b));
        otherButtonsCollapsed = true;
    }
    // Comes after the flag has changed, because refreshFocus reads it to decide whether the row's
    // buttons count.
    refreshFocus();
}

void Home::goRating(Ref*) { Toast::report(this, HostBridge::current().rateGame()); }
void Home::goFacebook(Ref*) { Toast::report(this, HostBridge::current().openFacebook()); }
void Home::shareGame(Ref*) { Toast::report(this, HostBridge::current().shareGame()); }
void Home::help(Ref*) { Director::getInstance().pushScene(Help::scene()); }
void Home::controls(Ref*) { KeysScreen::open(); }

void Home::close(Ref*) {
#ifdef __EMSCRIPTEN__
    // A page cannot close itself, and an ended program would leave it black: back to the title.
    Director::getInstance().pushScene(Start::createScene());
#else
    AudioEngine::end();
    Director::getInstance().end();
#endif
}

void Home::openHelp(float) {
    // Not from under the controls screen: the instructions wait for the next visit then.
    const bool keysShown = getParent() && getParent()->getChildByTag(KeysScreen::kTag);
    if (!keysShown && !settings->getBoolForKey(StoredSettings::kIsHelpShown, StoredSettings::kIsHelpShownDefault)) {
        Director::getInstance().pushScene(Help::scene());
        settings->setBoolForKey(StoredSettings::kIsHelpShown, true);
    }
    unschedule("openHelp");
}
