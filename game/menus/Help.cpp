// SPDX-License-Identifier: MIT
#include "game/menus/Help.h"

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuFocus.h"
#include "engine/ui/MenuItem.h"
#include "engine/text/Translate.h"
#include "game/input/InputMap.h"
#include "game/menus/Home.h"
#include "game/shell/Layout.h"

#include <algorithm>

using namespace engine;

namespace {
// Everything rises at H / 30 per second, forever.
Action* rising(float H) { return RepeatForever::create(MoveBy::create(0.3f, Vec2(0.f, 0.01f * H))); }
}  // namespace

// If the layer cannot be created, the caller still gets a tagged scene, only an empty one.
Scene* Help::scene() {
    Scene* scene = Scene::create();
    scene->setTag(kSceneTag);
    if (Help* layer = Help::create()) scene->addChild(layer);
    return scene;
}

Help* Help::create() { return createAutoreleased<Help>(); }

bool Help::init() {
    if (!Layer::init()) return false;
    schedule([this](float dt) { secTimer(dt); }, 1.0f, "secTimer");
    seconds = 0;

    Director& director = Director::getInstance();
    winSize = director.getWinSize();
    const float W = winSize.width;
    const float H = winSize.height;

    // The picture rises with the text; the meadow colour of its bottom edge fills in below it
    // instead of the black of an empty screen.
    meadow = LayerColor::create(Color3B(173, 218, 144), 255);
    addChild(meadow, -1);

    picture = Sprite::create("truckHelp.png");
    if (picture) {
        picture->setScaleX(W / picture->getContentSize().width);
        picture->setScaleY(H / picture->getContentSize().height);
        picture->setPosition(0.5f * W, 0.5f * H);
        addChild(picture, 0);
    }

    // The credits start below the visible bottom edge, which in a squarer window than the
    // design's lies below the design area's.
    const Rect visible = director.getVisibleRect();
    // The layer has to be fitted first: the next line measures the visible area in the layer's own
    // units, which the fit changes.
    layout::fitToVisible(this, visible);
    // Never above 0: a visible bottom at -50 gives -50, one at 20 gives 0.
    const float bottom = std::min(0.f, layout::visibleIn(this, visible).getMinY());
    // Fractions are negative, and a lower one appears later. At H / 30 per second a line at -0.2
    // reaches the bottom edge after 6 s and the last one, at -1.4, after 42 s, ahead of the return
    // home at 60 s. A line added further down must still leave time to be read.
    const auto below = [&](float fraction) { return Vec2(0.5f * W, bottom + fraction * H); };

    heading = Label::createWithTTF(text::tr("Instruction"), "FORTE.TTF", 0.05f * W);
    heading->setColor(Color3B(200, 84, 45));
    heading->setPosition(below(-0.1f));
    addChild(heading, 1);

    text(text::tr("Welcome to Haulix action game, wish this be interesting and enjoyable. "), below(-0.2f));
    text(text::tr("*-Different levels. "), below(-0.4f));
    text(text::tr("*-Drive defferent kinds of truck over the beutifful hills. "), below(-0.5f));
    text(text::tr("*-Try to do not let your truck tire to contact TNT , it is dengerous. "), below(-0.7f));
    text(text::tr("*-Drive carefully to do not loss loads , lossing too much load leads to game over. "), below(-0.9f));
    text(text::tr("*-If you see explosive bulbs , try to run fast because it will explode and ruin the way. "),
         below(-1.1f));
    text(text::tr("*-By completing each level the next level automatically become unlocked. "), below(-1.4f));

    backMenu = Menu::create();
    MenuItemImage* back = MenuItemImage::create("back.png", "backCl.png", [this](Ref* item) { goHome(item); });
    if (back) {
        back->setScale(back->getScale() * director.getContentScaleFactor() * 0.2f);
        back->setAnchorPoint(Vec2(0.f, 1.f));
        backMenu->addChild(back);
    }
    addChild(backMenu, 1);
    // Runs once the meadow, the picture and the back menu exist, so the first layout and later
    // window changes share the same code.
    onVisibleRectChanged(visible);

    MenuFocus* focus = MenuFocus::create();
    focus->setItems({back});
    focus->setBackKeys(input::codesFor(input::Action::Back));
    focus->setBackAction([this] { goHome(nullptr); });
    addChild(focus, 2);

    // Started after the layout, so the picture rises from its fitted place. The meadow gets no
    // such action and stays put, filling the space the picture leaves.
    if (picture) picture->runAction(rising(H));
    heading->runAction(rising(H));
    return true;
}

void Help::onVisibleRectChanged(const Rect& visible) {
    layout::fitToVisible(this, visible);
    // The picture rises: only its size follows the window.
    layout::coverVisible(picture, this, visible);
    // Measured after the fit, so the meadow covers the visible area in the layer's current units.
    const Rect own = layout::visibleIn(this, visible);
    if (meadow) {
        meadow->setPosition(own.origin);
        meadow->setContentSize(own.size);
    }
    if (backMenu) backMenu->setPosition(layout::visiblePoint(this, visible, 0.03f, 0.97f));
    Layer::onVisibleRectChanged(visible);
}

void Help::text(const std::string& text, const Vec2& position) {
    // Wraps at nine tenths of the width; the height of 0 leaves the label as tall as its text
    // needs. `line` keeps only the latest label, while the earlier ones stay on as children of the
    // layer.
    line = Label::createWithTTF(text, "FORTE.TTF", 0.04f * winSize.width, Size(0.9f * winSize.width, 0));
    line->setPosition(position);
    // Anchored at the top, so a wrapped text grows downwards and its start stays at the given
    // position.
    line->setAnchorPoint(Vec2(0.5f, 1.f));
    addChild(line, 1);
    line->runAction(rising(winSize.height));
}

// Runs once a second. The 60th tick opens the home screen and leaves the count at 61, so the next
// tick makes it 62 and the test for 60 cannot match again.
void Help::secTimer(float) {
    ++seconds;
    if (seconds == 60) {
        // Once only, though the timer keeps running.
        seconds = 61;
        Director::getInstance().pushScene(Home::createScene());
    }
}

// The item is ignored, which lets the back key's action pass nullptr.
void Help::goHome(Ref*) { Director::getInstance().pushScene(Home::createScene()); }
