// SPDX-License-Identifier: MIT
// The controls screen and the bindings it keeps: by keyboard, controller and pointer; clashes
// swapped, the menus' keys refused, a wait cancelled; the keys read by their place whatever the
// layout prints on them, and every board that names a key naming the bound one.
#include "support/GameFixture.h"

#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/Scene.h"
#include "engine/render/Label.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuFocus.h"
#include "engine/ui/MenuItem.h"
#include "game/input/Controls.h"
#include "game/input/InputMap.h"
#include "game/menus/KeysScreen.h"
#include "game/screens/Pause.h"

#include <SDL.h>

#include <string>
#include <vector>

using namespace engine;
using Bound = input::Action;
using input::Slot;

namespace {

EventDispatcher& keys() { return Director::getInstance().getEventDispatcher(); }
void press(int code) {
    keys().keyDown(code);
    keys().keyUp(code);
}
constexpr int kPadX = pad::kBase + SDL_CONTROLLER_BUTTON_X;
constexpr Slot kAccelerateKey{Bound::Accelerate, false, 0};
constexpr Slot kAccelerateKey2{Bound::Accelerate, false, 1};
constexpr Slot kBrakeKey{Bound::Brake, false, 0};
constexpr Slot kBrakeKey2{Bound::Brake, false, 1};
constexpr Slot kAcceleratePad2{Bound::Accelerate, true, 1};
constexpr Slot kBrakePad2{Bound::Brake, true, 1};
constexpr Slot kPauseKey2{Bound::Pause, false, 1};
constexpr Slot kPausePad2{Bound::Pause, true, 1};

}  // namespace

class KeysScreenTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        startScene();
        controls = addControls();
        ASSERT_NE(controls, nullptr);
        screen = KeysScreen::open([this] { ++closings; });
        ASSERT_NE(screen, nullptr);
        stepFrames(1);
    }
    // The slot's button pressed by a pointer, then `code` pressed.
    void rebind(const Slot& slot, int code) {
        tap(centreOf(screen->slotItem(slot)));
        ASSERT_TRUE(screen->waitingSlot() && *screen->waitingSlot() == slot);
        press(code);
    }
    // The pedals hear keys once the screen, which keeps every key-down, is gone.
    void closeScreen() {
        screen->close();
        stepFrames(1);
    }
    static Vec2 centreOf(const Node* item) {
        const Rect box = MenuFocus::worldBox(item);
        return Vec2(box.getMidX(), box.getMidY());
    }
    static std::string caption(const MenuItem* item) {
        const auto* sprite = dynamic_cast<const MenuItemSprite*>(item);
        for (Node* child : sprite->getNormalImage()->getChildren())
            if (auto* label = dynamic_cast<Label*>(child)) return label->getString();
        return "";
    }
    Controls* controls = nullptr;
    KeysScreen* screen = nullptr;
    int closings = 0;
};

// Each case starts from the shipped bindings.
TEST_F(KeysScreenTest, AKeyAlreadyBoundIsSwappedAndTheMenusKeysAreRefused) {
    struct Case {
        const char* name;
        Slot slot;
        int code;
        // The slot that held the code, and what it holds after.
        Slot other;
        int otherAfter;
    };
    const Case swaps[] = {
        {"another action's key", kAccelerateKey, SDLK_a, kBrakeKey2, SDLK_RIGHT},
        {"the action's own other key", kAccelerateKey, SDLK_d, kAccelerateKey2, SDLK_RIGHT},
        {"another action's button", kAcceleratePad2, pad::B, kBrakePad2, pad::A},
        {"into an empty slot", kPausePad2, pad::A, kAcceleratePad2, input::kUnbound},
    };
    for (const Case& c : swaps) {
        input::resetBindings();
        rebind(c.slot, c.code);
        EXPECT_FALSE(screen->waitingSlot()) << c.name;
        EXPECT_EQ(input::boundCode(c.slot), c.code) << c.name;
        EXPECT_EQ(input::boundCode(c.other), c.otherAfter) << c.name;
        EXPECT_NE(screen->statusText().find(input::nameOf(c.code)), std::string::npos) << c.name;
        EXPECT_EQ(caption(screen->slotItem(c.slot)), input::nameOf(c.code)) << c.name;
        EXPECT_EQ(caption(screen->slotItem(c.other)), input::nameOf(c.otherAfter)) << c.name;
    }

    // What is no answer leaves the wait on and the binding as it was.
    input::resetBindings();
    const struct {
        const char* name;
        Slot slot;
        int code;
    } ignored[] = {
        {"the full-screen key", kAccelerateKey, SDLK_F11},
        {"a button for a key", kAccelerateKey, kPadX},
        {"a key for a button", kBrakePad2, SDLK_q},
    };
    for (const auto& c : ignored) {
        const int before = input::boundCode(c.slot);
        rebind(c.slot, c.code);
        ASSERT_TRUE(screen->waitingSlot()) << c.name;
        EXPECT_EQ(*screen->waitingSlot(), c.slot) << c.name;
        EXPECT_EQ(input::boundCode(c.slot), before) << c.name;
        press(SDLK_ESCAPE);
        EXPECT_FALSE(screen->waitingSlot()) << c.name;
        EXPECT_EQ(input::boundCode(c.slot), before) << c.name;
    }
    // Every back key of the keyboard cancels, as Esc does.
    rebind(kBrakeKey, SDLK_BACKSPACE);
    EXPECT_FALSE(screen->waitingSlot());
    EXPECT_EQ(input::boundCode(kBrakeKey), SDLK_LEFT);
    EXPECT_EQ(closings, 0) << "the back keys cancelled the waits without closing the screen";
}

TEST_F(KeysScreenTest, KeysAndTheControllerWorkTheScreenAndBackClosesIt) {
    MenuFocus* focus = nullptr;
    for (Node* child : screen->getChildren())
        if (auto* f = dynamic_cast<MenuFocus*>(child)) focus = f;
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->getFocused(), screen->slotItem(kAccelerateKey));
    press(SDLK_DOWN);
    press(SDLK_RIGHT);
    EXPECT_EQ(focus->getFocused(), screen->slotItem(kBrakeKey2));
    press(SDLK_RETURN);
    press(SDLK_j);
    EXPECT_EQ(input::boundCode(kBrakeKey2), SDLK_j);
    EXPECT_EQ(focus->getFocused(), screen->slotItem(kBrakeKey2)) << "the rebuilt button keeps the focus";

    // The controller's A starts a wait for a button; its B is an answer then, not a way out.
    focus->focus(screen->slotItem(kBrakePad2));
    press(pad::A);
    ASSERT_TRUE(screen->waitingSlot());
    press(kPadX);
    EXPECT_EQ(input::boundCode(kBrakePad2), kPadX);
    focus->focus(screen->slotItem(kAcceleratePad2));
    press(pad::A);
    press(pad::B);
    EXPECT_EQ(input::boundCode(kAcceleratePad2), pad::B);
    EXPECT_EQ(closings, 0);

    // A tap beside the buttons cancels a wait; Reset brings the shipped bindings back.
    tap(centreOf(screen->slotItem(kPauseKey2)));
    ASSERT_TRUE(screen->waitingSlot());
    tap(Vec2(240, 290));
    EXPECT_FALSE(screen->waitingSlot());
    tap(centreOf(screen->resetItem()));
    EXPECT_EQ(input::boundCode(kBrakeKey2), SDLK_a);
    EXPECT_EQ(input::boundCode(kBrakePad2), pad::B);
    EXPECT_EQ(input::boundCode(kAcceleratePad2), pad::A);

    press(pad::B);
    EXPECT_EQ(closings, 1);
    EXPECT_EQ(scene()->getChildByTag(KeysScreen::kTag), nullptr);
}

TEST_F(KeysScreenTest, AReboundKeyDrivesTheOldOneDoesNotAndTheBindingOutlivesARestart) {
    rebind(kAccelerateKey, SDLK_q);
    rebind(kBrakeKey, SDLK_e);
    tap(centreOf(screen->backItem()));
    ASSERT_EQ(closings, 1);

    // The store read back from its file, as the next start reads it.
    const std::string folder = UserDefault::getStorageDirectory();
    UserDefault::setStorageDirectory(folder + "/elsewhere");
    EXPECT_EQ(input::boundCode(kAccelerateKey), SDLK_RIGHT) << "another folder has the shipped keys";
    UserDefault::setStorageDirectory(folder);
    EXPECT_EQ(input::boundCode(kAccelerateKey), SDLK_q);
    EXPECT_EQ(input::boundCode(kBrakeKey), SDLK_e);

    const struct {
        int code;
        bool accelerates;
        bool reverses;
    } presses[] = {
        {SDLK_q, true, false}, {SDLK_e, false, true},      {SDLK_d, true, false},
        {SDLK_a, false, true}, {SDLK_RIGHT, false, false}, {SDLK_LEFT, false, false},
    };
    for (const auto& p : presses) {
        keys().keyDown(p.code);
        EXPECT_EQ(controls->isAccelerating(), p.accelerates) << input::nameOf(p.code);
        EXPECT_EQ(controls->isReversing(), p.reverses) << input::nameOf(p.code);
        keys().keyUp(p.code);
        EXPECT_FALSE(controls->isAccelerating() || controls->isReversing()) << input::nameOf(p.code);
    }
}

// Held through the pause menu into the controls screen, where it becomes the brake's.
TEST_F(KeysScreenTest, AKeyHeldWhileItIsReboundStillLiftsItsPedal) {
    closeScreen();
    keys().keyDown(SDLK_d);
    ASSERT_TRUE(controls->isAccelerating());
    screen = KeysScreen::open();
    stepFrames(1);
    rebind(kBrakeKey, SDLK_d);
    ASSERT_EQ(input::boundCode(kBrakeKey), SDLK_d);
    keys().keyUp(SDLK_d);
    EXPECT_FALSE(controls->isAccelerating());
    EXPECT_FALSE(controls->isReversing());
}

// The pedals by their place: on a French keyboard the key right of Caps Lock says Q and brakes,
// the key that says A (where Q is on a US one) does nothing; a German one swaps Y and Z only.
TEST_F(KeysScreenTest, KeysAreReadByTheirPlaceWhateverTheLayoutPrintsOnThem) {
    const struct {
        const char* layout;
        SDL_Scancode place;
        SDL_Keycode printed;
        bool accelerates;
        bool reverses;
    } cases[] = {
        {"AZERTY", SDL_SCANCODE_A, SDLK_q, false, true},
        {"AZERTY", SDL_SCANCODE_Q, SDLK_a, false, false},
        {"AZERTY", SDL_SCANCODE_D, SDLK_d, true, false},
        {"QWERTZ", SDL_SCANCODE_A, SDLK_a, false, true},
        {"QWERTZ", SDL_SCANCODE_D, SDLK_d, true, false},
        {"QWERTZ", SDL_SCANCODE_Y, SDLK_z, false, false},
        {"any", SDL_SCANCODE_RIGHT, SDLK_RIGHT, true, false},
        // A key SDL gives no place is taken by what it prints.
        {"no place", SDL_SCANCODE_UNKNOWN, SDLK_a, false, true},
    };
    closeScreen();
    for (const auto& c : cases) {
        const std::string name = std::string(c.layout) + " " + SDL_GetScancodeName(c.place) + "/" +
                                 SDL_GetKeyName(c.printed);
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = c.place;
        e.key.keysym.sym = c.printed;
        keys().handleSdlEvent(e);
        EXPECT_EQ(controls->isAccelerating(), c.accelerates) << name;
        EXPECT_EQ(controls->isReversing(), c.reverses) << name;
        e.type = SDL_KEYUP;
        keys().handleSdlEvent(e);
        EXPECT_FALSE(controls->isAccelerating() || controls->isReversing()) << name;
    }
}

TEST_F(KeysScreenTest, ThePauseMenuNamesAndObeysTheBoundKeys) {
    Node* level = Node::create();
    scene()->addChild(level);
    Pause::addPauseButton(level);
    rebind(kAccelerateKey, SDLK_q);
    rebind(kPauseKey2, SDLK_k);
    closeScreen();

    press(SDLK_p);
    EXPECT_EQ(scene()->getChildByTag(Pause::kTag), nullptr) << "P no longer pauses";
    press(SDLK_k);
    auto* menu = dynamic_cast<Pause*>(scene()->getChildByTag(Pause::kTag));
    ASSERT_NE(menu, nullptr);
    const std::string board = menu->keysLabel->getString();
    EXPECT_NE(board.find("Accelerate:  Q / D"), std::string::npos) << board;
    EXPECT_NE(board.find("Esc / K"), std::string::npos) << board;
    EXPECT_EQ(board.find("Right"), std::string::npos) << board;
    stepFrames(31);

    // Changed from the menu itself: its board and its closing keys follow.
    ASSERT_EQ(menu->controlsMenu->getChildrenCount(), 1u);
    static_cast<MenuItem*>(menu->controlsMenu->getChildren().front())->activate();
    screen = dynamic_cast<KeysScreen*>(scene()->getChildByTag(KeysScreen::kTag));
    ASSERT_NE(screen, nullptr);
    rebind(kPauseKey2, SDLK_o);
    press(SDLK_ESCAPE);
    EXPECT_EQ(scene()->getChildByTag(KeysScreen::kTag), nullptr);
    ASSERT_NE(scene()->getChildByTag(Pause::kTag), nullptr) << "Esc left the controls screen only";
    EXPECT_NE(menu->keysLabel->getString().find("Esc / O"), std::string::npos) << menu->keysLabel->getString();
    press(SDLK_k);
    EXPECT_NE(scene()->getChildByTag(Pause::kTag), nullptr) << "K no longer closes the menu";
    press(SDLK_o);
    EXPECT_EQ(scene()->getChildByTag(Pause::kTag), nullptr);
}

// A hand-edited or damaged value reads as the shipped key; a code in two slots counts once.
TEST_F(KeysScreenTest, DamagedStoredBindingsReadAsShippedOrEmpty) {
    settings().setIntegerForKey("bindAccelerateKey1", 12345);
    settings().setIntegerForKey("bindBrakePad1", SDLK_q);
    settings().setIntegerForKey("bindPauseKey2", SDLK_d);
    EXPECT_EQ(input::boundCode(kAccelerateKey), SDLK_RIGHT);
    EXPECT_EQ(input::boundCode({Bound::Brake, true, 0}), pad::LeftTrigger);
    EXPECT_EQ(input::boundCode(kPauseKey2), input::kUnbound);
    EXPECT_EQ(input::codesFor(Bound::Pause), (std::vector<int>{SDLK_ESCAPE, pad::Start}));
}
