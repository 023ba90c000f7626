// SPDX-License-Identifier: MIT
#include "game/cargo/IronBall.h"

#include "game/cargo/BallRow.h"

// Keeps no pointer to the balls, so nothing here can change them later.
void IronBall::createObjects(engine::Node* parent, int count, engine::Vec2 position) {
    cargo::makeBallRow(parent, count, position, "ironBallPhysics.plist", "ironBall", "ironBall.png", 0.15f);
}
