/*
 * Gives the driving controls as fixed text: three lines, one sentence, or a centred label showing
 * the three lines. The key names are written out in both strings, so a changed binding means
 * editing each of them by hand.
 */
#include "game/level/KeyHints.h"

#include "engine/render/Label.h"

using namespace engine;

namespace keyhints {

std::string lines() {
    return "Accelerate:  Right / D    controller: right trigger / A button\n"
           "Brake, reverse:  Left / A    controller: left trigger / B button\n"
           "Pause:  Esc / P / Start button     Full screen:  F11";
}

std::string sentence() {
    return "*-Keys: Right or D accelerates, Left or A brakes and drives backwards, Esc or P pauses, "
           "F11 switches full screen. On a controller: the right trigger or the A button, the left "
           "trigger or the B button, and Start. ";
}

Label* label(float fontSize) {
    return Label::createWithTTF(lines(), "FORTE.TTF", fontSize, Size(0, 0), TextHAlignment::CENTER,
                                TextVAlignment::TOP);
}

}  // namespace keyhints
