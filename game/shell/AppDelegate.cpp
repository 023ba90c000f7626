#include "game/shell/AppDelegate.h"

#include "engine/core/Director.h"
#include "game/menus/Start.h"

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
    if (!director.hasView() && !director.createWindowView(kWindowTitle)) return false;
    director.setAnimationInterval(1.0 / 60.0);
    director.setDesignResolutionSize(480, 320);
    // Chosen once, from the frame height at launch; a later resize keeps it.
    director.setContentScaleFactor(chooseContentScaleFactor(director.getFrameSize().height));
    director.runWithScene(firstScene_ ? firstScene_() : Start::createScene());
    if (launched_) launched_();
    return true;
}

void AppDelegate::applicationDidEnterBackground() { Director::getInstance().stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() { Director::getInstance().startAnimation(); }
