// SPDX-License-Identifier: MIT
#include "game/hud/SwitchBoard.h"

#include "engine/core/Director.h"
#include "engine/render/Sprite.h"

#include <cmath>
#include <cstdlib>

using namespace engine;

namespace {
// Shows two readings as needle angles on a dial that follows the visible area. addSwitchBoard has
// to come first: until it has made all three sprites, board is null and the calls that move or
// turn them return at once. The needles are siblings of the board, not its children, so both place
// and keepUnder end in placeNeedles, which puts them back on the dial. place also records the
// resting height in restY_, which keepUnder needs.
constexpr const char* kBoardImage = "truckSwitchBoard.png";
constexpr const char* kNeedleImage = "switchBoardPointer.png";
}  // namespace

void SwitchBoard::listFiles(AssetList& out) { out.add({kBoardImage, kNeedleImage}); }

namespace {
void scaleBy(Sprite* sprite, float k) {
    sprite->setScale(k * Director::getInstance().getContentScaleFactor() * sprite->getScale());
}
}  // namespace

void SwitchBoard::addSwitchBoard(Node* parent) {
    board = Sprite::create(kBoardImage);
    accelerationNeedle = Sprite::create(kNeedleImage);
    speedNeedle = Sprite::create(kNeedleImage);
    if (!board || !accelerationNeedle || !speedNeedle) {
        // All or nothing: the other methods test only board, so a missing needle has to clear it
        // too.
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
    place(Director::getInstance().getVisibleRect());

    parent->addChild(board, 1);
    parent->addChild(accelerationNeedle, 1);
    parent->addChild(speedNeedle, 1);
}

void SwitchBoard::place(const Rect& visible) {
    if (!board) return;
    restY_ = visible.getMinY();
    board->setPosition(visible.getMidX(), restY_);
    placeNeedles();
}

void SwitchBoard::keepUnder(const layout::Headroom& headroom) {
    if (!board) return;
    layout::keepUnder(board, restY_, headroom);
    placeNeedles();
}

void SwitchBoard::placeNeedles() {
    const Vec2 b = board->getPosition();
    // The bounding box counts the scale, and the board's position is its bottom centre. A board
    // drawn 400 by 200 at (500, 0) puts the needles at x 412 and 588, y 100.
    const Size bs = board->getBoundingBox().size;
    accelerationNeedle->setPosition(b.x - 0.22f * bs.width, b.y + 0.5f * bs.height);
    speedNeedle->setPosition(b.x + 0.22f * bs.width, b.y + 0.5f * bs.height);
}

void SwitchBoard::updateSwitchBoard(int acceleration, int speed) {
    if (!board) return;
    // In floating point: a wild reading must not overflow on its way to an angle.
    accelerationNeedle->setRotation(180.f + std::fabs(10.f * static_cast<float>(acceleration)));
    // The sign is dropped: a speed of 90 or -90 turns the needle to 252 degrees.
    speedNeedle->setRotation(162.f + std::fabs(static_cast<float>(speed)));
}
