/*
 * Draws a dashboard with two needles and turns them to show an acceleration and a speed.
 * addSwitchBoard() has to come first: it makes the three sprites, or leaves all the pointers null
 * if one fails. place() and updateSwitchBoard() test only `board`, relying on that all-or-nothing
 * rule.
 */
#include "game/level/SwitchBoard.h"

#include "engine/core/Director.h"
#include "engine/render/Sprite.h"

#include <cstdlib>

using namespace engine;

namespace {
void scaleBy(Sprite* sprite, float k) {
    sprite->setScale(k * Director::getInstance().getContentScaleFactor() * sprite->getScale());
}
}  // namespace

void SwitchBoard::addSwitchBoard(Node* parent) {
    board = Sprite::create("truckSwitchBoard.png");
    accelerationNeedle = Sprite::create("switchBoardPointer.png");
    speedNeedle = Sprite::create("switchBoardPointer.png");
    if (!board || !accelerationNeedle || !speedNeedle) {
        board = accelerationNeedle = speedNeedle = nullptr;
        return;
    }
    board->setAnchorPoint(Vec2(0.5f, 0.f));
    scaleBy(board, 0.35f);
    // The pivot sits near the needle's tail.
    accelerationNeedle->setAnchorPoint(Vec2(0.16f, 0.5f));
    scaleBy(accelerationNeedle, 0.08f);
    accelerationNeedle->setRotation(180.f);
    speedNeedle->setAnchorPoint(Vec2(0.16f, 0.5f));
    scaleBy(speedNeedle, 0.08f);
    speedNeedle->setRotation(162.f);
    // Comes after the scaling, because place() sets the needles by the board's size as drawn.
    place(Director::getInstance().getVisibleRect());

    parent->addChild(board, 1);
    parent->addChild(accelerationNeedle, 1);
    parent->addChild(speedNeedle, 1);
}

void SwitchBoard::place(const Rect& visible) {
    if (!board) return;
    board->setPosition(visible.getMidX(), visible.getMinY());
    const Vec2 b = board->getPosition();
    const Size bs = board->getBoundingBox().size;
    accelerationNeedle->setPosition(b.x - 0.22f * bs.width, b.y + 0.5f * bs.height);
    speedNeedle->setPosition(b.x + 0.22f * bs.width, b.y + 0.5f * bs.height);
}

void SwitchBoard::updateSwitchBoard(int acceleration, int speed) {
    if (!board) return;
    accelerationNeedle->setRotation(static_cast<float>(180 + std::abs(10 * acceleration)));
    // The sign is dropped, so 40 and -40 both turn the needle to 202 degrees; 162 is its rest
    // angle.
    speedNeedle->setRotation(static_cast<float>(162 + std::abs(speed)));
}
