// SPDX-License-Identifier: MIT
#pragma once
// Every key and controller button the game gives a meaning to, in one table: the pedals, the
// pause menu, the help screen's back keys, the full-screen toggle, the pause menu's wording and
// the command line's help all read it.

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
    int code;          // an SDL keycode or an engine::pad button
    const char* name;  // as the player reads it
    bool controller;
};

const std::vector<Binding>& bindings();
// The course editor's keys, which the drive's board does not list.
bool editorAction(Action action);

// The codes bound to `action`, keys first.
std::vector<int> codesFor(Action action);
// The codes of several actions, in their order.
std::vector<int> codesFor(std::initializer_list<Action> actions);

// One line per control, for a narrow board.
std::string lines();
// `lines()` in the game's headline font, centred.
engine::Label* label(float fontSize);
// The keys as one line of the command line's help.
std::string commandLineHelp();

}  // namespace input
