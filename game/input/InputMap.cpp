// SPDX-License-Identifier: MIT
#include "game/input/InputMap.h"

#include "engine/core/EventListener.h"
#include "engine/render/Label.h"

#include <SDL_keycode.h>

using namespace engine;

namespace input {

const std::vector<Binding>& bindings() {
    static const std::vector<Binding> table = {
        {Action::Accelerate, SDLK_RIGHT, "Right", false},
        {Action::Accelerate, SDLK_d, "D", false},
        {Action::Accelerate, pad::RightTrigger, "right trigger", true},
        {Action::Accelerate, pad::A, "A button", true},
        {Action::Brake, SDLK_LEFT, "Left", false},
        {Action::Brake, SDLK_a, "A", false},
        {Action::Brake, pad::LeftTrigger, "left trigger", true},
        {Action::Brake, pad::B, "B button", true},
        {Action::Pause, SDLK_ESCAPE, "Esc", false},
        {Action::Pause, SDLK_p, "P", false},
        {Action::Pause, pad::Start, "Start button", true},
        {Action::Back, SDLK_ESCAPE, "Esc", false},
        {Action::Back, SDLK_BACKSPACE, "Backspace", false},
        {Action::Back, SDLK_AC_BACK, "the phone's back key", false},
        {Action::Back, pad::B, "B button", true},
        {Action::FullScreen, SDLK_F11, "F11", false},
    };
    return table;
}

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

std::string names(Action action, bool controller, const char* separator) {
    std::string out;
    for (const Binding& b : bindings()) {
        if (b.action != action || b.controller != controller) continue;
        if (!out.empty()) out += separator;
        out += b.name;
    }
    return out;
}

}  // namespace

std::string lines() {
    return "Accelerate:  " + names(Action::Accelerate, false, " / ") + "    controller: " +
           names(Action::Accelerate, true, " / ") + "\n" +
           "Brake, reverse:  " + names(Action::Brake, false, " / ") + "    controller: " +
           names(Action::Brake, true, " / ") + "\n" +
           "Pause:  " + names(Action::Pause, false, " / ") + " / " + names(Action::Pause, true, " / ") +
           "     Full screen:  " + names(Action::FullScreen, false, " / ");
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
