// SPDX-License-Identifier: MIT
#include "game/input/InputMap.h"

#include "engine/core/EventListener.h"
#include "engine/core/KeyPosition.h"
#include "engine/render/Label.h"
#include "engine/storage/UserDefault.h"
#include "engine/text/Translate.h"
#include "game/shell/GameFont.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <iterator>

using namespace engine;

namespace input {

namespace {

// Decides which keys and controller buttons stand for which action. kShipped gives the defaults,
// and the settings store holds the player's choices for the actions in kRebindable; other actions
// come from the table each time. Calls that need those choices take the slots from allSlots and
// their codes from storedCodes, two lists that match index by index. Nothing is cached, so what
// bind or resetBindings writes shows in the next call to bindings. The functions after that turn
// the bindings into text for the screen and the command line.
struct Row {
    Action action;
    int code;
    bool controller;
};

// As shipped. An action's rows of one device fill its slots in order.
constexpr Row kShipped[] = {
    {Action::Accelerate, SDLK_RIGHT, false},
    {Action::Accelerate, SDLK_d, false},
    {Action::Accelerate, pad::RightTrigger, true},
    {Action::Accelerate, pad::A, true},
    {Action::Brake, SDLK_LEFT, false},
    {Action::Brake, SDLK_a, false},
    {Action::Brake, pad::LeftTrigger, true},
    {Action::Brake, pad::B, true},
    {Action::Pause, SDLK_ESCAPE, false},
    {Action::Pause, SDLK_p, false},
    {Action::Pause, pad::Start, true},
    {Action::Back, SDLK_ESCAPE, false},
    {Action::Back, SDLK_BACKSPACE, false},
    {Action::Back, SDLK_AC_BACK, false},
    {Action::Back, pad::B, true},
    {Action::FullScreen, SDLK_F11, false},
    {Action::EditorPanLeft, SDLK_LEFT, false},
    {Action::EditorPanRight, SDLK_RIGHT, false},
    {Action::EditorPanUp, SDLK_UP, false},
    {Action::EditorPanDown, SDLK_DOWN, false},
    {Action::EditorZoomIn, SDLK_PLUS, false},
    {Action::EditorZoomIn, SDLK_EQUALS, false},
    {Action::EditorZoomIn, SDLK_KP_PLUS, false},
    {Action::EditorZoomOut, SDLK_MINUS, false},
    {Action::EditorZoomOut, SDLK_KP_MINUS, false},
    {Action::EditorRemove, SDLK_DELETE, false},
    {Action::EditorCommand, SDLK_LCTRL, false},
    {Action::EditorCommand, SDLK_RCTRL, false},
    {Action::EditorUndo, SDLK_z, false},
    {Action::EditorRedo, SDLK_y, false},
    {Action::EditorSave, SDLK_s, false},
    {Action::EditorTestDrive, SDLK_F5, false},
    {Action::EditorTestDrive, SDLK_t, false},
};

// Names that read better than SDL's.
struct Named {
    int code;
    const char* name;
};
constexpr Named kOwnNames[] = {
    {SDLK_ESCAPE, "Esc"},
    {SDLK_KP_PLUS, "+"},
    {SDLK_KP_MINUS, "-"},
    {SDLK_LCTRL, "Ctrl"},
    {SDLK_RCTRL, "Ctrl"},
    {SDLK_AC_BACK, text::marked("the phone's back key")},
    {pad::LeftTrigger, text::marked("left trigger")},
    {pad::RightTrigger, text::marked("right trigger")},
};
// The controller's buttons in SDL's order, from pad::kBase.
constexpr const char* kPadButtonNames[] = {
    text::marked("A button"),      text::marked("B button"),       text::marked("X button"),
    text::marked("Y button"),      text::marked("Back button"),    text::marked("Guide button"),
    text::marked("Start button"),  text::marked("left stick"),     text::marked("right stick"),
    text::marked("left shoulder"), text::marked("right shoulder"), text::marked("d-pad up"),
    text::marked("d-pad down"),    text::marked("d-pad left"),     text::marked("d-pad right"),
    text::marked("Misc button"),   text::marked("paddle 1"),       text::marked("paddle 2"),
    text::marked("paddle 3"),      text::marked("paddle 4"),       text::marked("touchpad"),
};
// SDL's names of the keys the game ships with, for the translators.
[[maybe_unused]] constexpr const char* kShippedKeyNames[] = {text::marked("Right"),     text::marked("Left"),
                                                             text::marked("Up"),        text::marked("Down"),
                                                             text::marked("Backspace"), text::marked("Delete")};

// As the game's records and its command line's help spell it.
std::string englishName(int code) {
    if (code == kUnbound) return "-";
    // The game's own names are tried first, so they win over SDL's, and the two triggers get their
    // names here rather than from the button table.
    for (const Named& named : kOwnNames)
        if (named.code == code) return named.name;
    if (!isControllerCode(code)) return keyLabel(code);
    // The offset from pad::kBase is the index into the table: an offset of 2 gives "X button". An
    // offset past its end gives "?".
    const int button = code - pad::kBase;
    return button < static_cast<int>(std::size(kPadButtonNames)) ? kPadButtonNames[button] : "?";
}

bool isRebindable(Action action) {
    return std::find(std::begin(kRebindable), std::end(kRebindable), action) != std::end(kRebindable);
}

// These words are part of the keys in the player's settings. Changing one would leave the saved
// choice unread and put the action back to its shipped code. Actions without a case share the
// empty name, so a newly rebindable action needs its own case here, or its slots would collide
// with another's.
const char* storedName(Action action) {
    switch (action) {
    case Action::Accelerate: return "Accelerate";
    case Action::Brake: return "Brake";
    case Action::Pause: return "Pause";
    case Action::Back: return "Back";
    case Action::FullScreen: return "FullScreen";
    default: return "";
    }
}

// "bindAccelerateKey1", "bindBrakePad2", …
std::string storedKey(const Slot& slot) {
    return std::string("bind") + storedName(slot.action) + (slot.controller ? "Pad" : "Key") +
           std::to_string(slot.index + 1);
}

// Counts only the rows of the slot's action and device. For the second keyboard slot of
// Accelerate, the SDLK_RIGHT row moves index to 1 and the SDLK_d row then matches. A slot beyond
// the last such row ships empty.
int shippedCode(const Slot& slot) {
    int index = 0;
    for (const Row& row : kShipped) {
        if (row.action != slot.action || row.controller != slot.controller) continue;
        if (index++ == slot.index) return row.code;
    }
    return kUnbound;
}

bool isKnownCode(bool controller, int code) {
    // A code of the other device is refused, so a key can never fill a controller slot, nor a
    // button a keyboard slot.
    if (controller != isControllerCode(code)) return false;
    if (!controller) return positionOfKey(code) != 0;
    // The triggers are accepted before the range test, which is meant for buttons listed in
    // kPadButtonNames.
    if (code == pad::LeftTrigger || code == pad::RightTrigger) return true;
    return code - pad::kBase < static_cast<int>(std::size(kPadButtonNames));
}

// The order matters: storedCodes keeps a repeated code in the first slot that has it, so earlier
// slots win. Within an action the keys come before the controller.
std::vector<Slot> allSlots() {
    std::vector<Slot> slots;
    for (Action action : kRebindable)
        for (bool controller : {false, true})
            for (int index = 0; index < kSlotsPerDevice; ++index) slots.push_back({action, controller, index});
    return slots;
}

// Every slot's code as stored; a damaged value, or a second slot of a code, reads as shipped
// or empty.
std::vector<int> storedCodes(const std::vector<Slot>& slots) {
    const UserDefault& store = UserDefault::getInstance();
    std::vector<int> codes;
    for (const Slot& slot : slots) {
        int code = store.getIntegerForKey(storedKey(slot), shippedCode(slot));
        // kUnbound passes as a real choice, so a slot the player left empty does not fall back to
        // its default.
        if (code != kUnbound && !isKnownCode(slot.controller, code)) code = shippedCode(slot);
        // This test has to follow the fallback, since a default can itself be taken: if an earlier
        // slot stores SDLK_LEFT, a later slot that ships with SDLK_LEFT reads as empty. The store
        // is not corrected, only the returned list.
        if (std::find(codes.begin(), codes.end(), code) != codes.end()) code = kUnbound;
        codes.push_back(code);
    }
    return codes;
}

}  // namespace

bool isControllerCode(int code) { return pad::isButton(code); }

// All slots are read for the sake of one, because whether a code counts depends on the slots
// before it. A slot that is not in the list reads as empty.
int boundCode(const Slot& slot) {
    const std::vector<Slot> slots = allSlots();
    const std::vector<int> codes = storedCodes(slots);
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i] == slot) return codes[i];
    return kUnbound;
}

bool canBind(const Slot& slot, int code) {
    if (!isRebindable(slot.action) || !isKnownCode(slot.controller, code)) return false;
    // Controller buttons may be shared with the fixed actions: as shipped, pad::B is both Brake
    // and Back.
    if (slot.controller) return true;
    // The menus' own keys and the full-screen toggle stay theirs.
    for (const Row& row : kShipped)
        if (!isRebindable(row.action) && !row.controller && row.code == code) return false;
    return true;
}

// A refused code returns before anything is written. Otherwise a slot that already has the code
// trades with this one: giving SDLK_d to the first Accelerate key, while the second has it, moves
// SDLK_RIGHT to the second.
BindResult bind(const Slot& slot, int code) {
    BindResult result;
    if (!canBind(slot, code)) return result;
    const std::vector<Slot> slots = allSlots();
    const std::vector<int> codes = storedCodes(slots);
    UserDefault& store = UserDefault::getInstance();
    // The old code is taken from the list storedCodes returned, not from the raw setting, so a
    // damaged value is never handed on. If the slot was empty, the other slot ends up empty.
    int old = kUnbound;
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i] == slot) old = codes[i];
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (codes[i] != code || slots[i] == slot) continue;
        // Without this write both slots would store the same code, and storedCodes would blank the
        // later one. The old code suits the other slot, as both slots belong to one device.
        store.setIntegerForKey(storedKey(slots[i]), old);
        result.swapped = true;
        result.other = slots[i];
    }
    store.setIntegerForKey(storedKey(slot), code);
    result.bound = true;
    return result;
}

void resetBindings() {
    UserDefault& store = UserDefault::getInstance();
    // The defaults are written out rather than the settings removed, so a later change to kShipped
    // does not reach a player who has reset. Slots without a shipped row are stored as empty.
    for (const Slot& slot : allSlots()) store.setIntegerForKey(storedKey(slot), shippedCode(slot));
}

std::vector<Binding> bindings() {
    std::vector<Binding> out;
    const std::vector<Slot> slots = allSlots();
    const std::vector<int> codes = storedCodes(slots);
    // Rebindable actions come first, each with its keys before its buttons and in slot order;
    // names() lists them in that same order. Empty slots are left out.
    for (Action action : kRebindable)
        for (bool controller : {false, true})
            for (std::size_t i = 0; i < slots.size(); ++i)
                if (slots[i].action == action && slots[i].controller == controller && codes[i] != kUnbound)
                    out.push_back({action, codes[i], nameOf(codes[i]), controller});
    for (const Row& row : kShipped) {
        if (isRebindable(row.action)) continue;
        // Only keyboard codes go through keyPrinting. The name is taken from the resulting code,
        // so the text shown and the key that works agree.
        const int code = row.controller ? row.code : keyPrinting(row.code);
        out.push_back({row.action, code, nameOf(code), row.controller});
    }
    return out;
}

// Relies on the order of the enum: the editor's actions have to stay together at its end, with
// EditorPanLeft first. Any action added after that counts as the editor's.
bool editorAction(Action action) { return action >= Action::EditorPanLeft; }

std::vector<int> codesFor(Action action) {
    std::vector<int> codes;
    for (const Binding& b : bindings())
        if (b.action == action) codes.push_back(b.code);
    return codes;
}

// Codes come in the order of the actions asked for, and a code bound to two of them appears twice.
std::vector<int> codesFor(std::initializer_list<Action> actions) {
    std::vector<int> codes;
    for (Action a : actions)
        for (int code : codesFor(a)) codes.push_back(code);
    return codes;
}

// The English name is what the translation is looked up by, so changing a spelling in the tables
// also changes what the translators' texts must match.
std::string nameOf(int code) { return text::tr(englishName(code).c_str()); }

// The colon is part of the translated text. The editor's actions have no label and give an empty
// string.
std::string actionLabel(Action action) {
    switch (action) {
    case Action::Accelerate: return text::tr("Accelerate:");
    case Action::Brake: return text::tr("Brake, reverse:");
    case Action::Pause: return text::tr("Pause:");
    case Action::Back: return text::tr("Back");
    case Action::FullScreen: return text::tr("Full screen:");
    default: return "";
    }
}

namespace {

// The separator goes only between names, so a single binding shows none. No binding at all gives
// an empty string, which lines() and joined() test for.
std::string names(const std::vector<Binding>& bound, Action action, bool controller, const char* separator) {
    std::string out;
    for (const Binding& b : bound) {
        if (b.action != action || b.controller != controller) continue;
        if (!out.empty()) out += separator;
        out += b.name;
    }
    return out;
}

// The separator appears only when both parts have text; if both are empty, so is the result.
std::string joined(const std::string& a, const std::string& b, const char* separator) {
    return a.empty() ? b : b.empty() ? a : a + separator + b;
}

}  // namespace

std::string lines() {
    // One list serves every part of the text, so the settings are read once and the parts cannot
    // disagree.
    const std::vector<Binding> bound = bindings();
    const std::string controller = text::tr("controller:");
    auto pedal = [&](Action action) {
        // A pedal with no controller button drops the word "controller:" as well, rather than
        // leaving it with nothing after it.
        const std::string pad = names(bound, action, true, " / ");
        return actionLabel(action) + "  " + names(bound, action, false, " / ") +
               (pad.empty() ? "" : "    " + controller + " " + pad) + "\n";
    };
    return pedal(Action::Accelerate) + pedal(Action::Brake) + actionLabel(Action::Pause) + "  " +
           joined(names(bound, Action::Pause, false, " / "), names(bound, Action::Pause, true, " / "), " / ") +
           "     " + actionLabel(Action::FullScreen) + "  " + names(bound, Action::FullScreen, false, " / ");
}

// The text is fixed when the label is made: after a rebinding, a new label or a new string from
// lines() is needed.
Label* label(float fontSize) {
    return Label::createWithTTF(lines(), kGameFont, fontSize, Size(0, 0), TextHAlignment::CENTER, TextVAlignment::TOP);
}

std::string commandLineHelp() {
    // As shipped: the help is printed before any settings are opened, and reads the same anywhere.
    std::vector<Binding> bound;
    // englishName is used instead of nameOf, so no translation is looked up. Controller rows go
    // into the list too, but the calls below ask for keys only.
    for (const Row& row : kShipped) bound.push_back({row.action, row.code, englishName(row.code), row.controller});
    return "Keys: " + names(bound, Action::Accelerate, false, "/") + " accelerate, " +
           names(bound, Action::Brake, false, "/") + " brake and reverse, " + names(bound, Action::Pause, false, "/") +
           " pause, " + names(bound, Action::FullScreen, false, "/") + " fullscreen.\n";
}

}  // namespace input
