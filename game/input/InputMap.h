// SPDX-License-Identifier: MIT
#pragma once
// Every key and controller button the game gives a meaning to, in one table: the pedals, the
// pause menu, the help screen's back keys, the full-screen toggle, the pause menu's wording and
// the command line's help all read it. The pedals and the pause are the player's to change
// (the controls screen): two keys and two controller buttons each, kept in the stored settings;
// the rest are fixed. Keys are meant by their place on the keyboard (engine/core/KeyPosition.h)
// and named by what the player's layout prints on them.

#include <string>
#include <vector>

namespace engine {
class Label;
}

namespace input {

enum class Action {
    Accelerate,
    Brake,  // brakes, then drives backwards
    Pause,  // opens the pause menu in a level, and closes it again
    Back,   // leaves a menu screen
    FullScreen,
    // The course editor's.
    EditorPanLeft,
    EditorPanRight,
    EditorPanUp,
    EditorPanDown,
    EditorZoomIn,
    EditorZoomOut,
    EditorRemove,     // the chosen handle or thing
    EditorCommand,    // held: the next key is a command (Ctrl+Z), the wheel zooms
    EditorUndo,       // with EditorCommand
    EditorRedo,       // with EditorCommand
    EditorSave,       // with EditorCommand
    EditorTestDrive,  // from the editor into a drive of the course, and back
};

struct Binding {
    Action action;
    int code;          // a key's code or an engine::pad button
    std::string name;  // as the player reads it
    bool controller;
};

// What is bound now, the player's choices included. The fixed keys that stand for their letter
// (the editor's Ctrl+Z) are the keys printing it on the player's layout.
std::vector<Binding> bindings();
// The course editor's keys, which the drive's board does not list.
bool editorAction(Action action);

// The codes bound to `action`, keys first.
std::vector<int> codesFor(Action action);
// The codes of several actions, in their order.
std::vector<int> codesFor(std::initializer_list<Action> actions);

// One place a player can bind: an action's first or second key or controller button.
struct Slot {
    Action action;
    bool controller;
    int index;  // 0 or 1
    bool operator==(const Slot& other) const {
        return action == other.action && controller == other.controller && index == other.index;
    }
};
constexpr Action kRebindable[] = {Action::Accelerate, Action::Brake, Action::Pause};
constexpr int kSlotsPerDevice = 2;
// Marks a slot left empty.
constexpr int kUnbound = 0;

// The code in `slot`, or kUnbound.
int boundCode(const Slot& slot);
// Whether `code` is a controller's (else a key's).
bool isControllerCode(int code);
// Whether `code` may go into `slot`: a key for a key's slot, a button for a button's, and none
// of the keys the menus and the full-screen toggle keep.
bool canBind(const Slot& slot, int code);
// What binding `code` to `slot` did besides.
struct BindResult {
    bool bound = false;
    // The slot that held `code` before: it takes the slot's old code (or is left empty).
    bool swapped = false;
    Slot other{};
};
// Puts `code` into `slot` and stores it, swapping it with the slot that held it.
BindResult bind(const Slot& slot, int code);
// The shipped bindings back, stored.
void resetBindings();

// How the player reads a code ("Right", "A button") in the player's language, or "-" for
// kUnbound.
std::string nameOf(int code);
// An action as the keys' boards head it ("Accelerate:").
std::string actionLabel(Action action);

// One line per control, for a narrow board.
std::string lines();
// `lines()` in the game's headline font, centred.
engine::Label* label(float fontSize);
// The shipped keys as one line of the command line's help.
std::string commandLineHelp();

}  // namespace input
