#include "game/level/KeyHints.h"

#include "engine/render/Label.h"

using namespace engine;

namespace keyhints {

std::string lines() {
    return "Right / D / right trigger / A : accelerate\n"
           "Left / A / left trigger / B : brake, reverse\n"
           "Esc / P / Start : pause and resume     F11 : full screen";
}

std::string sentence() {
    return "*-Keys: Right or D accelerates, Left or A brakes and drives backwards, Esc or P pauses, "
           "F11 switches full screen. On a controller: right trigger or A, left trigger or B, Start. ";
}

Label* label(float fontSize) {
    Label* text = Label::createWithTTF(lines(), "FORTE.TTF", fontSize, Size(0, 0), TextHAlignment::CENTER,
                                       TextVAlignment::TOP);
    return text;
}

}  // namespace keyhints
