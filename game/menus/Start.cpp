// SPDX-License-Identifier: MIT
#include "game/menus/Start.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuFocus.h"
#include "engine/ui/MenuItem.h"
#include "engine/text/Translate.h"
#include "game/menus/Home.h"
#include "game/menus/Toast.h"
#include "game/shell/HostBridge.h"
#include "game/shell/Layout.h"
#include "game/shell/ShippedPage.h"

#include <string>

using namespace engine;

namespace {
// Builds the opening screen and takes it from the brand picture to a usable menu. init stacks the
// children by z-order, with the backdrop at -1, the title at 0, the menus and their focus at 1 and
// the brand at 2, and leaves the play menu disabled until hideBrand runs two seconds later.
// Positions come from the window size read in init, and onVisibleRectChanged then fits the result
// to the visible part. The play button pushes the home scene, while the privacy link hands an
// address to the host and reports the outcome as a toast.
Sprite* stretchedTo(const char* file, const Size& win) {
    Sprite* sprite = Sprite::create(file);
    if (!sprite) return nullptr;
    sprite->setScaleX(win.width / sprite->getContentSize().width);
    sprite->setScaleY(win.height / sprite->getContentSize().height);
    sprite->setPosition(0.5f * win.width, 0.5f * win.height);
    return sprite;
}
}  // namespace

Scene* Start::createScene() {
    Scene* scene = Scene::create();
    if (Start* layer = Start::create()) scene->addChild(layer);
    return scene;
}

Start* Start::create() { return createAutoreleased<Start>(); }

bool Start::init() {
    if (!Layer::init()) return false;
    // The name given here is the one hideBrand unschedules, so the two strings must stay equal.
    scheduleOnce([this](float dt) { hideBrand(dt); }, 2.0f, "hideBrand");

    Director& director = Director::getInstance();
    winSize = director.getWinSize();
    contentScale = director.getContentScaleFactor();
    const float W = winSize.width;
    const float H = winSize.height;

    backdrop = stretchedTo("greenBackground.png", winSize);
    if (backdrop) addChild(backdrop, -1);

    if (Sprite* title = Sprite::create("name.png")) {
        title->setScale(title->getScale() * contentScale * 0.6f);
        // Overrides the horizontal part of the scale set just above, so the title spans three
        // quarters of the window: with W 800 and a picture 600 wide the factor is 1, giving 600.
        // The height keeps the content scale.
        title->setScaleX(W / title->getContentSize().width * 0.75f);
        title->setPosition(0.5f * W, 0.75f * H);
        addChild(title, 0);
    }

    playMenu = Menu::create();
    MenuItemImage* playItem =
        MenuItemImage::create("playButton.png", "playButtonClicked.png", [this](Ref* item) { play(item); });
    if (playItem) {
        playItem->setScale(playItem->getScale() * contentScale * 0.35f);
        playMenu->addChild(playItem);
    }
    playMenu->setPosition(0.5f * W, 0.45f * H);
    addChild(playMenu, 1);
    playMenu->setEnabled(false);

    Label* privacyLabel = Label::createWithTTF(text::tr("Privacy Policy"), "FORTE.TTF", 20);
    privacyLabel->setColor(Color3B::RED);
    MenuItemLabel* privacyItem = MenuItemLabel::create(privacyLabel, [this](Ref* item) { openPrivacy(item); });
    Menu* privacyMenu = Menu::create();
    privacyMenu->addChild(privacyItem);
    privacyMenu->setPosition(0.5f * W, 0.2f * H);
    addChild(privacyMenu, 1);

    // Under the brand picture: play takes the focus once it may be pressed.
    focus = MenuFocus::create();
    focus->setItems({playItem, privacyItem});
    focus->focus(playItem);
    addChild(focus, 1);

    brand = stretchedTo("logo.png", winSize);
    if (brand) addChild(brand, 2);
    // Has to follow the creation of backdrop and brand, because the handler passes both members
    // on.
    onVisibleRectChanged(director.getVisibleRect());
    return true;
}

void Start::onVisibleRectChanged(const Rect& visible) {
    layout::fitToVisible(this, visible);
    layout::coverVisible(backdrop, this, visible);
    layout::stretchOverVisible(brand, this, visible);
    Layer::onVisibleRectChanged(visible);
}

// The brand is hidden but stays a child, so the pointer that onVisibleRectChanged uses remains
// valid. The play menu is enabled last, once nothing covers it.
void Start::hideBrand(float) {
    if (brand) brand->setVisible(false);
    HostBridge::current().startStatic();
    unschedule("hideBrand");
    playMenu->setEnabled(true);
}

void Start::play(Ref*) { Director::getInstance().pushScene(Home::createScene()); }

// The macro must yield a non-null string, since privacyPolicyAddress reads its first character to
// choose between the web address and the shipped page.
const char* const Start::kPrivacyPolicyUrl = HAULIX_PRIVACY_PAGE_URL;
const char* const Start::kPrivacyPolicyPage = "privacy-policy.html";

std::string Start::privacyPolicyAddress() {
    if (kPrivacyPolicyUrl[0] != '\0') return kPrivacyPolicyUrl;
    return shipped_page::address(kPrivacyPolicyPage);
}

void Start::openPrivacy(Ref*) {
    const std::string address = privacyPolicyAddress();
    // With no address the host is not called; the log names the page and the player gets the
    // NoPage note.
    if (address.empty()) {
        log::warning(std::string("the privacy policy page is missing: ") + kPrivacyPolicyPage);
        Toast::report(this, HostBridge::Result::NoPage);
        return;
    }
    Toast::report(this, HostBridge::current().openUrl(address));
}
