// SPDX-License-Identifier: MIT
#include "game/menus/RatingPopup.h"

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuFocus.h"
#include "engine/ui/MenuItem.h"
#include "game/menus/Toast.h"
#include "game/shell/HostBridge.h"
#include "game/shell/Layout.h"
#include "game/shell/StoredSettings.h"

using namespace engine;

// Asks the player to rate the game, with a message and three buttons whose texts the host supplies
// for its language. addRatingPopup returns an autoreleased popup that is not yet on screen, so the
// caller has to add it to a parent. Each answer first writes its setting and then calls
// removePopup, which finds the popup in its parent by kTag; only the rating answer goes on to call
// the host.
RatingPopup* RatingPopup::addRatingPopup() {
    auto* popup = new RatingPopup();
    popup->setTag(kTag);
    popup->init();
    popup->autorelease();
    return popup;
}

std::string RatingPopup::getLocalizedString(const std::string& key) {
    return HostBridge::current().getLocalizedString(key);
}

bool RatingPopup::init() {
    if (!Layer::init()) return false;
    Director& director = Director::getInstance();
    settings = &UserDefault::getInstance();
    contentScale = director.getContentScaleFactor();
    winSize = director.getWinSize();
    const float W = winSize.width;
    const float H = winSize.height;

    messageBox = Sprite::create("rateMsgbox.png");
    // Stands in for the box width when the picture is missing; with the picture the result is the
    // same 0.7 of the width. At W = 800 the box is 560 wide and the message wraps at 0.95 * 560 =
    // 532.
    float boxWidth = 0.7f * W;
    if (messageBox) {
        messageBox->setScaleX(W / messageBox->getContentSize().width * 0.7f);
        messageBox->setScaleY(H / messageBox->getContentSize().height * 0.8f);
        messageBox->setPosition(0.5f * W, 0.5f * H);
        boxWidth = messageBox->getBoundingBox().size.width;
    }

    Label* message = Label::createWithSystemFont("", "fonts/arial.ttf", 7 * contentScale);
    message->setPosition(0.5f * W, 0.67f * H);
    message->setAlignment(TextHAlignment::CENTER);
    message->setDimensions(0.95f * boxWidth, 0);

    // The language code ends each text key: "en" gives "msg_en", "rate_en" and so on.
    const std::string code = HostBridge::current().languageCode();
    message->setString(getLocalizedString("msg_" + code));

    Menu* menu = Menu::create();
    menu->setPosition(0.5f * W, 0.27f * H);
    const std::string rate = getLocalizedString("rate_" + code);
    const std::string later = getLocalizedString("remindMeLater_" + code);
    const std::string noThanksText = getLocalizedString("noThanks_" + code);
    createButtons(false, later, menu, [this](Ref* item) { remindMeLater(item); });
    createButtons(false, noThanksText, menu, [this](Ref* item) { noThanks(item); });
    // Has to be added last, because the focus below starts on the menu's last item.
    createButtons(true, rate, menu, [this](Ref* item) { rateGame(item); });
    menu->alignItemsHorizontallyWithPadding(0.04f * W);

    // Keys answer too: rate is the one drawn as chosen, Esc means later.
    MenuFocus* focus = MenuFocus::createModalOnLast(menu);
    focus->setBackAction([this] { remindMeLater(nullptr); });
    addChild(focus, 2);

    if (messageBox) addChild(messageBox, 0);
    addChild(menu, 1);
    addChild(message, 1);
    // Must come before the shake starts, since it stops all running actions.
    onVisibleRectChanged(director.getVisibleRect());

    // Each move is followed by its reverse, so the popup ends where it began: 0.05 of the width
    // right, back, the same left, back, in 0.4 s.
    MoveBy* right = MoveBy::create(0.1f, Vec2(0.05f * W, 0.f));
    MoveBy* left = MoveBy::create(0.1f, Vec2(-0.05f * W, 0.f));
    runAction(Sequence::create(right, right->reverse(), left, left->reverse()));
    return true;
}

void RatingPopup::onVisibleRectChanged(const Rect& visible) {
    // The shake moves the whole popup: cut short, it would end beside its new place.
    stopAllActions();
    layout::fitToVisible(this, visible);
    Layer::onVisibleRectChanged(visible);
}

// Adds nothing when either picture is missing, so the menu may end up with fewer than three items.
void RatingPopup::createButtons(bool focused, const std::string& text, Menu* menu, Action action) {
    // The normal picture is the "clicked" image and the pressed one the plain image.
    Sprite* normal = Sprite::create(focused ? "btFocusedClicked.png" : "btClicked.png");
    Sprite* pressed = Sprite::create(focused ? "btFocused.png" : "btNormal.png");
    if (!normal || !pressed) return;
    normal->setScale(normal->getScale() * contentScale * 0.33f);
    // Copies the scale just set on the normal picture; the order of these two lines matters.
    pressed->setScale(normal->getScale());

    auto addCaption = [this, &text](Sprite* sprite, bool red) {
        Label* label = Label::createWithSystemFont(text, "fonts/arial.ttf", 50 * contentScale);
        const Size spriteSize = sprite->getContentSize();
        const Size labelSize = label->getContentSize();
        // The caption is stretched to 80% of the picture in each direction separately: a 320 x 40
        // label on a 200 x 60 picture gets scales 0.5 and 1.2 and covers 160 x 48. An empty text
        // may have no size, and the test avoids dividing by zero.
        if (labelSize.width > 0 && labelSize.height > 0) {
            label->setScaleX(spriteSize.width / labelSize.width * 0.8f);
            label->setScaleY(spriteSize.height / labelSize.height * 0.8f);
        }
        label->setPosition(0.5f * spriteSize.width, 0.5f * spriteSize.height);
        if (red) label->setColor(Color3B::RED);
        sprite->addChild(label);
    };
    addCaption(normal, false);
    addCaption(pressed, true);

    menu->addChild(MenuItemSprite::create(normal, pressed, std::move(action)));
}

// Does nothing without a parent. Removal may free the popup, so callers must not touch its members
// afterwards.
void RatingPopup::removePopup() {
    if (Node* parent = getParent()) {
        if (parent->getChildByTag(kTag)) parent->removeChildByTag(kTag, true);
    }
}

// The argument is unused, which lets the back key pass nullptr.
void RatingPopup::remindMeLater(Ref*) {
    settings->setIntegerForKey(StoredSettings::kSessionTime, 0);
    removePopup();
}

void RatingPopup::noThanks(Ref*) {
    settings->setBoolForKey(StoredSettings::kUserDontWantToRate, true);
    removePopup();
}

// The parent is fetched before removePopup, as a removed popup has none. The rated flag is stored
// before the host is asked, whatever it answers, and the last line uses only the local pointer
// because the popup may be gone.
void RatingPopup::rateGame(Ref*) {
    // The popup is gone by the time the host answers: the screen under it tells the player.
    Node* screen = getParent();
    settings->setBoolForKey(StoredSettings::kIsRated, true);
    removePopup();
    Toast::report(screen, HostBridge::current().rateGame());
}
