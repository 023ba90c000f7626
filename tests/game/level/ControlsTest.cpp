// SPDX-License-Identifier: MIT
#include "support/GameFixture.h"

#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "game/input/Controls.h"
#include "game/input/InputMap.h"

#include <SDL_keycode.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

// Drives the two pedals through touches, keys, controller buttons and scripted input, and reads
// back the pressed flags and the sprites' heights. Input goes through the Director's event
// dispatcher, as in the game, except for setPedals, which a script or replay calls directly. A
// pedal counts as pressed while at least one source holds it, and shows this by shrinking to 70
// percent of its height. SetUp builds the scene before the controls and runs one frame before the
// test begins.
class ControlsTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        startScene();
        controls = addControls();
        // A failed ASSERT in SetUp keeps the test body from running, so the tests may use
        // `controls` unchecked.
        ASSERT_NE(controls, nullptr);
        stepFrames(1);
    }
    static Vec2 centreOf(Sprite* pedal) {
        // The upper half of the pedal is on screen.
        const Rect box = pedal->getBoundingBox();
        // Not the true centre: the point lies 5 below the top edge, since the sprite starts at y =
        // -32 and its middle might be off screen. The box is read on each call, so a squashed
        // pedal gives a lower point.
        return Vec2(box.getMidX(), box.getMaxY() - 5.f);
    }
    Controls* controls = nullptr;
};

TEST_F(ControlsTest, PedalsSitAtTheBottomCornersHangingBelowTheScreen) {
    Sprite* accel = controls->getAcceleratorPedal();
    Sprite* brake = controls->getBrakePedal();
    EXPECT_FLOAT_EQ(accel->getPositionX(), 0.85f * 480);
    EXPECT_FLOAT_EQ(brake->getPositionX(), 0.15f * 480);
    EXPECT_FLOAT_EQ(accel->getPositionY(), -0.1f * 320);
    EXPECT_FLOAT_EQ(accel->getScaleX(), 0.4f * gameContentScale());
    // Anchored at the middle of its bottom edge, so a squash lowers the top and leaves the bottom
    // in place.
    EXPECT_EQ(accel->getAnchorPoint(), Vec2(0.5f, 0.f));
}

TEST_F(ControlsTest, TouchOutsideBothPedalsClaimsNothing) {
    auto& dispatcher = Director::getInstance().getEventDispatcher();
    // Midway between the pedals and near the top of the 480 by 320 screen, well clear of both.
    dispatcher.touchBegan(0, Vec2(240, 300));
    EXPECT_FALSE(controls->isAccelerating());
    EXPECT_FALSE(controls->isReversing());
    EXPECT_FLOAT_EQ(controls->getAcceleratorPedal()->getScaleY(), 0.4f * gameContentScale());
    EXPECT_FLOAT_EQ(controls->getBrakePedal()->getScaleY(), 0.4f * gameContentScale());
    dispatcher.touchEnded(0, Vec2(240, 300));
}

TEST_F(ControlsTest, PressSquashesToSeventyPercentAndReleaseRestoresExactly) {
    Sprite* accel = controls->getAcceleratorPedal();
    const float rest = accel->getScaleY();
    touchBegan(centreOf(accel));
    EXPECT_TRUE(controls->isAccelerating());
    EXPECT_FALSE(controls->isReversing());
    EXPECT_FLOAT_EQ(accel->getScaleY(), 0.7f * rest);
    // The squash is vertical; the width stays as it was.
    EXPECT_FLOAT_EQ(accel->getScaleX(), rest);
    touchEnded(centreOf(accel));
    EXPECT_FALSE(controls->isAccelerating());
    // An exact comparison on purpose. The height must be put back from a saved value; dividing by
    // 0.7 could be off by a rounding error and drift over many presses.
    EXPECT_EQ(accel->getScaleY(), rest);
}

TEST_F(ControlsTest, SlidingFromAcceleratorOntoBrakeKeepsTheAccelerator) {
    auto& dispatcher = Director::getInstance().getEventDispatcher();
    const Vec2 brake = centreOf(controls->getBrakePedal());
    dispatcher.touchBegan(0, centreOf(controls->getAcceleratorPedal()));
    // A touch belongs to the pedal it began on, so moving it neither lets go of that one nor
    // presses the other.
    dispatcher.touchMoved(0, brake);
    EXPECT_TRUE(controls->isAccelerating());
    EXPECT_FALSE(controls->isReversing());
    // Lifted over the brake: the accelerator is released, the brake never pressed.
    dispatcher.touchEnded(0, brake);
    EXPECT_FALSE(controls->isAccelerating());
    EXPECT_FALSE(controls->isReversing());
}

TEST_F(ControlsTest, TwoFingersPressBothPedals) {
    auto& dispatcher = Director::getInstance().getEventDispatcher();
    dispatcher.touchBegan(1, centreOf(controls->getAcceleratorPedal()));
    dispatcher.touchBegan(2, centreOf(controls->getBrakePedal()));
    EXPECT_TRUE(controls->isAccelerating());
    EXPECT_TRUE(controls->isReversing());
    // Lifted away from both pedals: the touch's id decides which one is released, not the place.
    dispatcher.touchEnded(2, Vec2(0, 0));
    EXPECT_TRUE(controls->isAccelerating());
    EXPECT_FALSE(controls->isReversing());
}

TEST_F(ControlsTest, CancelledTouchLeavesThePedalPressedAndSquashed) {
    auto& dispatcher = Director::getInstance().getEventDispatcher();
    Sprite* brake = controls->getBrakePedal();
    const float rest = brake->getScaleY();
    dispatcher.touchBegan(0, centreOf(brake));
    dispatcher.touchCancelled(0);
    EXPECT_TRUE(controls->isReversing());
    EXPECT_FLOAT_EQ(brake->getScaleY(), 0.7f * rest);
    // The next press takes the squashed height as its rest height.
    dispatcher.touchBegan(0, centreOf(brake));
    EXPECT_FLOAT_EQ(brake->getScaleY(), 0.49f * rest);
    dispatcher.touchEnded(0, centreOf(brake));
    EXPECT_FLOAT_EQ(brake->getScaleY(), 0.7f * rest);
    EXPECT_FALSE(controls->isReversing());
}

TEST_F(ControlsTest, KeysFeedTheSamePedalFlags) {
    auto& dispatcher = Director::getInstance().getEventDispatcher();
    const float rest = controls->getAcceleratorPedal()->getScaleY();
    dispatcher.keyDown(SDLK_RIGHT);
    // A repeat must not squash the pedal again, which would give 0.49 of the rest height, nor
    // count as a second hold, or the single keyUp below would not free it.
    dispatcher.keyDown(SDLK_RIGHT);  // key repeat
    EXPECT_TRUE(controls->isAccelerating());
    EXPECT_FLOAT_EQ(controls->getAcceleratorPedal()->getScaleY(), 0.7f * rest);
    dispatcher.keyUp(SDLK_RIGHT);
    EXPECT_FALSE(controls->isAccelerating());
    EXPECT_FLOAT_EQ(controls->getAcceleratorPedal()->getScaleY(), rest);
    dispatcher.keyDown(SDLK_a);
    EXPECT_TRUE(controls->isReversing());
    dispatcher.keyUp(SDLK_a);
    dispatcher.keyDown(SDLK_d);
    dispatcher.keyDown(SDLK_LEFT);
    EXPECT_TRUE(controls->isAccelerating());
    EXPECT_TRUE(controls->isReversing());
}

TEST_F(ControlsTest, APedalStaysDownWhileAnySourceStillHoldsIt) {
    auto& dispatcher = Director::getInstance().getEventDispatcher();
    struct Source {
        const char* name;
        std::function<void(bool down)> set;
    };
    // Taken while the pedal is at rest, and used for every touch in the loops below.
    const Vec2 accel = centreOf(controls->getAcceleratorPedal());
    // Six ways to hold the accelerator, each wrapped as one down or up call so that they can be
    // paired freely.
    const std::vector<Source> sources = {
        {"pointer", [&](bool down) { down ? dispatcher.touchBegan(0, accel) : dispatcher.touchEnded(0, accel); }},
        {"Right", [&](bool down) { down ? dispatcher.keyDown(SDLK_RIGHT) : dispatcher.keyUp(SDLK_RIGHT); }},
        {"D", [&](bool down) { down ? dispatcher.keyDown(SDLK_d) : dispatcher.keyUp(SDLK_d); }},
        {"trigger",
         [&](bool down) { down ? dispatcher.keyDown(pad::RightTrigger) : dispatcher.keyUp(pad::RightTrigger); }},
        {"pad A", [&](bool down) { down ? dispatcher.keyDown(pad::A) : dispatcher.keyUp(pad::A); }},
        {"script", [&](bool down) { controls->setPedals(down, false); }},
    };
    const float rest = controls->getAcceleratorPedal()->getScaleY();
    for (const Source& first : sources) {
        // All ordered pairs, 30 in total, so each source is tried both as the first and as the
        // second hold.
        for (const Source& second : sources) {
            if (&first == &second) continue;
            const std::string pair = std::string(first.name) + " then " + second.name;
            first.set(true);
            second.set(true);
            // Two holds still squash once: 0.7 of the rest height, not 0.49.
            EXPECT_FLOAT_EQ(controls->getAcceleratorPedal()->getScaleY(), 0.7f * rest) << pair;
            // Either one let go: the other still holds the pedal down.
            second.set(false);
            EXPECT_TRUE(controls->isAccelerating()) << pair;
            EXPECT_FLOAT_EQ(controls->getAcceleratorPedal()->getScaleY(), 0.7f * rest) << pair;
            first.set(false);
            // With both gone the pedal must be fully free, which is also where the next pair
            // starts.
            EXPECT_FALSE(controls->isAccelerating()) << pair;
            EXPECT_FLOAT_EQ(controls->getAcceleratorPedal()->getScaleY(), rest) << pair;
            EXPECT_FALSE(controls->isReversing()) << pair;
        }
    }
}

// The pedals, the pause menu's board and the help read one table: whatever it binds to a pedal
// presses that pedal alone, and the board names every control the player drives with.
TEST_F(ControlsTest, EveryPedalBindingPressesItsPedalAndTheBoardNamesIt) {
    auto& dispatcher = Director::getInstance().getEventDispatcher();
    const std::string board = input::lines();
    for (const input::Binding& b : input::bindings()) {
        if (b.action == input::Action::Back || input::editorAction(b.action)) continue;  // a menu's, not a drive's
        EXPECT_NE(board.find(b.name), std::string::npos) << b.name;
        // Other driving actions have to be on the board but move no pedal, so the check for them
        // ends here.
        if (b.action != input::Action::Accelerate && b.action != input::Action::Brake) continue;
        const bool accelerator = b.action == input::Action::Accelerate;
        dispatcher.keyDown(b.code);
        // Both flags are compared, so a binding that pressed the wrong pedal, or both, would fail.
        EXPECT_EQ(controls->isAccelerating(), accelerator) << b.name;
        EXPECT_EQ(controls->isReversing(), !accelerator) << b.name;
        dispatcher.keyUp(b.code);
        EXPECT_FALSE(controls->isAccelerating() || controls->isReversing()) << b.name;
    }
}

TEST_F(ControlsTest, ControllerTriggersAndButtonsPressTheirPedals) {
    auto& dispatcher = Director::getInstance().getEventDispatcher();
    dispatcher.keyDown(pad::LeftTrigger);
    EXPECT_TRUE(controls->isReversing());
    // B goes down before the trigger comes up, so the brake is held without a gap while the two
    // change over.
    dispatcher.keyDown(pad::B);
    dispatcher.keyUp(pad::LeftTrigger);
    EXPECT_TRUE(controls->isReversing());
    dispatcher.keyUp(pad::B);
    EXPECT_FALSE(controls->isReversing());
    EXPECT_FALSE(controls->isAccelerating());
}

TEST_F(ControlsTest, DisabledPedalsLetGoAndIgnoreEverySource) {
    auto& dispatcher = Director::getInstance().getEventDispatcher();
    const float rest = controls->getAcceleratorPedal()->getScaleY();
    dispatcher.keyDown(SDLK_RIGHT);
    dispatcher.touchBegan(1, centreOf(controls->getBrakePedal()));
    // Disabling lets go of a key and a touch that are still down, and restores the height, without
    // waiting for their release.
    controls->disable();
    EXPECT_FALSE(controls->isAccelerating());
    EXPECT_FALSE(controls->isReversing());
    EXPECT_FLOAT_EQ(controls->getAcceleratorPedal()->getScaleY(), rest);
    dispatcher.keyDown(SDLK_d);
    dispatcher.touchBegan(2, centreOf(controls->getAcceleratorPedal()));
    controls->setPedals(true, true);
    EXPECT_FALSE(controls->isAccelerating());
    EXPECT_FALSE(controls->isReversing());
    // Both touches are ended so that none stays open in the dispatcher.
    dispatcher.touchEnded(1, Vec2());
    dispatcher.touchEnded(2, Vec2());
}

TEST_F(ControlsTest, LockedPedalsIgnoreTouchesAndKeysButStillMoveForAReplay) {
    auto& dispatcher = Director::getInstance().getEventDispatcher();
    // Unlike disable, a lock shuts out the player's input alone; setPedals still gets through.
    controls->setLocked(true);
    touchBegan(centreOf(controls->getBrakePedal()));
    dispatcher.keyDown(SDLK_RIGHT);
    EXPECT_FALSE(controls->isAccelerating());
    EXPECT_FALSE(controls->isReversing());
    touchEnded(centreOf(controls->getBrakePedal()));
    dispatcher.keyUp(SDLK_RIGHT);

    const float rest = controls->getAcceleratorPedal()->getScaleY();
    controls->setPedals(true, false);
    EXPECT_TRUE(controls->isAccelerating());
    EXPECT_FLOAT_EQ(controls->getAcceleratorPedal()->getScaleY(), 0.7f * rest) << "the pedal is seen pressed";
    // Key and replay are separate holds, so letting go of one leaves the other in place.
    dispatcher.keyUp(SDLK_RIGHT);
    EXPECT_TRUE(controls->isAccelerating()) << "a released key does not lift a replay's pedal";
}
