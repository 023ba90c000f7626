// SPDX-License-Identifier: MIT
#include "game/input/InputMap.h"

#include "engine/core/EventListener.h"
#include "engine/render/Label.h"
#include "engine/text/Translate.h"

#include <SDL_keycode.h>

using namespace engine;

namespace input {

const std::vector<Binding>& bindings() {
    static const std::vector<Binding> table = {
        {Action::Accelerate, SDLK_RIGHT, text::marked("Right"), false},
        {Action::Accelerate, SDLK_d, "D", false},
        {Action::Accelerate, pad::RightTrigger, text::marked("right trigger"), true},
        {Action::Accelerate, pad::A, text::marked("A button"), true},
        {Action::Brake, SDLK_LEFT, text::marked("Left"), false},
        {Action::Brake, SDLK_a, "A", false},
        {Action::Brake, pad::LeftTrigger, text::marked("left trigger"), true},
        {Action::Brake, pad::B, text::marked("B button"), true},
        {Action::Pause, SDLK_ESCAPE, "Esc", false},
        {Action::Pause, SDLK_p, "P", false},
        {Action::Pause, pad::Start, text::marked("Start button"), true},
        {Action::Back, SDLK_ESCAPE, "Esc", false},
        {Action::Back, SDLK_BACKSPACE, text::marked("Backspace"), false},
        {Action::Back, SDLK_AC_BACK, text::marked("the phone's back key"), false},
        {Action::Back, pad::B, text::marked("B button"), true},
        {Action::FullScreen, SDLK_F11, "F11", false},
        {Action::EditorPanLeft, SDLK_LEFT, text::marked("Left"), false},
        {Action::EditorPanRight, SDLK_RIGHT, text::marked("Right"), false},
        {Action::EditorPanUp, SDLK_UP, text::marked("Up"), false},
        {Action::EditorPanDown, SDLK_DOWN, text::marked("Down"), false},
        {Action::EditorZoomIn, SDLK_PLUS, "+", false},
        {Action::EditorZoomIn, SDLK_EQUALS, "=", false},
        {Action::EditorZoomIn, SDLK_KP_PLUS, "+", false},
        {Action::EditorZoomOut, SDLK_MINUS, "-", false},
        {Action::EditorZoomOut, SDLK_KP_MINUS, "-", false},
        {Action::EditorRemove, SDLK_DELETE, text::marked("Delete"), false},
        {Action::EditorCommand, SDLK_LCTRL, "Ctrl", false},
        {Action::EditorCommand, SDLK_RCTRL, "Ctrl", false},
        {Action::EditorUndo, SDLK_z, "Z", false},
        {Action::EditorRedo, SDLK_y, "Y", false},
        {Action::EditorSave, SDLK_s, "S", false},
        {Action::EditorTestDrive, SDLK_F5, "F5", false},
        {Action::EditorTestDrive, SDLK_t, "T", false},
    };
    return table;
}

bool editorAction(Action action) { return action >= Action::EditorPanLeft; }

std::vector<int> codesFor(Action action) {
    std::vector<int> codes;
    for (bool controller : {false, true})
        for (const Binding& b : bindings())
            if (b.action == action && b.controller == controller) codes.push_back(b.code);
    return codes;
}

std::vector<int> codesFor(std::initializer_list<Action> actions) {
    std::vector<int> codes;
    for (Action a : actions)
        for (int code : codesFor(a)) codes.push_back(code);
    return codes;
}

namespace {

std::string names(Action action, bool controller, const char* separator, bool translated = false) {
    std::string out;
    for (const Binding& b : bindings()) {
        if (b.action != action || b.controller != controller) continue;
        if (!out.empty()) out += separator;
        out += translated ? text::tr(b.name) : b.name;
    }
    return out;
}

}  // namespace

std::string lines() {
    const auto shown = [](Action action, bool controller) { return names(action, controller, " / ", true); };
    using text::tr;
    return std::string(tr("Accelerate:")) + "  " + shown(Action::Accelerate, false) + "    " + tr("controller:") + " " +
           shown(Action::Accelerate, true) + "\n" + tr("Brake, reverse:") + "  " + shown(Action::Brake, false) +
           "    " + tr("controller:") + " " + shown(Action::Brake, true) + "\n" + tr("Pause:") + "  " +
           shown(Action::Pause, false) + " / " + shown(Action::Pause, true) + "     " + tr("Full screen:") + "  " +
           shown(Action::FullScreen, false);
}

Label* label(float fontSize) {
    return Label::createWithTTF(lines(), "FORTE.TTF", fontSize, Size(0, 0), TextHAlignment::CENTER,
                                TextVAlignment::TOP);
}

std::string commandLineHelp() {
    return "Keys: " + names(Action::Accelerate, false, "/") + " accelerate, " + names(Action::Brake, false, "/") +
           " brake and reverse, " + names(Action::Pause, false, "/") + " pause, " +
           names(Action::FullScreen, false, "/") + " fullscreen.\n";
}

}  // namespace input
