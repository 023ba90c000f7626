// SPDX-License-Identifier: MIT
#include "game/shell/AppDelegate.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/text/Translate.h"
#include "game/level/LevelScene.h"
#include "game/screens/Pause.h"
#include "game/menus/Start.h"
#include "game/shell/HostBridge.h"
#include "game/shell/Layout.h"

#include <string>

using namespace engine;

void AppDelegate::initGLContextAttrs() {
    GLContextAttrs attrs;
    attrs.redBits = attrs.greenBits = attrs.blueBits = attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    Director& director = Director::getInstance();
    if (!director.hasView()) {
        director.setMinimumFrameSize(kMinimumWindowWidth, kMinimumWindowHeight);
        if (!director.createWindowView(kWindowTitle, FileUtils::getInstance().fullPathForFilename(kWindowIcon)))
            return false;
    }
    director.setAnimationInterval(1.0 / 60.0);
    director.setDesignResolutionSize(480, 320);
    layout::useVisibleShapes(director);
    // Every size is taken at one reference factor, so a level runs bit for bit the same in any
    // window and an input script means one run everywhere. Only text follows the frame height
    // at launch (a later resize keeps it), to stay sharp on a large screen.
    director.setContentScaleFactor(kLayoutContentScale);
    director.setTextScaleFactor(chooseContentScaleFactor(director.getFrameSize().height));
    text::useLanguage(HostBridge::current().languageCode());
    log::debug(std::string("texts in ") + text::language());
    director.runWithScene(firstScene_ ? firstScene_() : Start::createScene());
    if (launched_) launched_();
    return true;
}

void AppDelegate::applicationDidEnterBackground() { Director::getInstance().stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() { Director::getInstance().startAnimation(); }

void AppDelegate::applicationDidLoseFocus() { pauseARunningLevel(); }

// The pedals it held are let go: the truck would stop while the clock runs on.
void AppDelegate::applicationDidLoseDrivingController() { pauseARunningLevel(); }

void AppDelegate::pauseARunningLevel() {
    const LevelScene* level = LevelScene::fromScene(Director::getInstance().getRunningScene());
    if (level && level->result() == LevelScene::Result::None) Pause::pauseNow();
}
