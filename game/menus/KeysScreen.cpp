// SPDX-License-Identifier: MIT
#include "game/menus/KeysScreen.h"

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/EventListener.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/text/Translate.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuFocus.h"
#include "engine/ui/MenuItem.h"
#include "game/screens/Button.h"
#include "game/shell/GameFont.h"
#include "game/shell/Layout.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <utility>

using namespace engine;

namespace {
// Draws a board of binding buttons and runs the exchange that changes one. A slot button calls
// startWaiting, the next key-down goes to takeKey, which binds, refuses or cancels, and
// stopWaiting ends the wait. After each change of waiting_, buildSlots throws the grid's buttons
// away and makes them anew from the current bindings, then hands them to the focus. slots_ must
// keep the order of slotsMenu_'s children, because slotItem pairs the two by index. open puts the
// screen on the running scene unless it is already there, and close takes it off before the
// callback runs.
constexpr const char* kBackground = "pauseBackground.png";
// The grid, in fractions of the design area: a row per action, a column per slot (two keys,
// then two controller buttons).
constexpr float kRowY[] = {0.62f, 0.48f, 0.34f};
constexpr float kColumnX[] = {0.38f, 0.54f, 0.72f, 0.88f};
constexpr float kActionX = 0.17f;
constexpr float kHeaderY = 0.75f;
// Columns of one device lie 0.16 apart, so a cell of 0.15 leaves a gap of 0.01; between the
// devices (0.54 to 0.72) the gap is 0.03. Rows lie 0.14 apart and leave 0.04.
constexpr float kCellWidth = 0.15f;
constexpr float kCellHeight = 0.1f;
constexpr float kStatusY = 0.22f;
constexpr float kBottomY = 0.1f;
const Color3B kHeadline = Color3B::ORANGE;
const Color3B kText(255, 240, 200);
constexpr std::uint8_t kShadeOpacity = 170;

// A translated line with the names put in.
std::string said(const char* format, const std::string& name, const std::string& other = "") {
    // A line longer than 255 bytes is cut, still terminated. A format with a single %s ignores
    // `other`; one with two takes `name` first, so a translation must keep that order.
    char line[256];
    std::snprintf(line, sizeof line, format, name.c_str(), other.c_str());
    return line;
}

// Columns count through the keyboard's slots, then the controller's. With two slots per device,
// column 3 is a controller column and 3 % 2 = 1, its second slot.
input::Slot slotAt(std::size_t row, std::size_t column) {
    return {input::kRebindable[row], column >= input::kSlotsPerDevice,
            static_cast<int>(column) % input::kSlotsPerDevice};
}
}  // namespace

// A picture or font that init starts to use belongs in this list too.
void KeysScreen::listFiles(AssetList& out) {
    out.add({kBackground, kGameFont});
    Button::listFiles(out);
}

KeysScreen* KeysScreen::open(std::function<void()> closed) {
    Scene* scene = Director::getInstance().getRunningScene();
    if (!scene) return nullptr;
    // A second call while the screen is up gets the one already shown, and its `closed` is not
    // stored: the first caller's stays.
    if (auto* shown = dynamic_cast<KeysScreen*>(scene->getChildByTag(kTag))) return shown;
    auto* screen = createAutoreleased<KeysScreen>();
    if (!screen) return nullptr;
    screen->closed_ = std::move(closed);
    scene->addChild(screen, kZOrder);
    return screen;
}

bool KeysScreen::init() {
    if (!Layer::init()) return false;
    setTag(kTag);
    Director& director = Director::getInstance();
    const Size design = director.getWinSize();
    const float W = design.width;
    const float H = design.height;

    // The screen under it stays in sight, dimmed, round the board.
    shade_ = LayerColor::create(Color3B::BLACK, kShadeOpacity);
    addChild(shade_, 0);
    background_ = Sprite::create(kBackground);
    if (background_) {
        background_->setScaleX(W / background_->getContentSize().width);
        background_->setScaleY(H / background_->getContentSize().height);
        background_->setPosition(0.5f * W, 0.5f * H);
        addChild(background_, 0);
    }
    auto text = [&](const std::string& s, float size, const Color3B& color, Vec2 at) {
        Label* label =
            Label::createWithTTF(s, kGameFont, size, Size(0, 0), TextHAlignment::CENTER, TextVAlignment::CENTER);
        label->setColor(color);
        label->setPosition(at);
        addChild(label, 1);
        return label;
    };
    text(text::tr("Controls"), 30, kHeadline, Vec2(0.5f * W, 0.88f * H));
    // Each heading is centred over its device's two columns: 0.5 * (0.38 + 0.54) = 0.46 of the
    // width here, 0.80 for the controller.
    text(text::tr("Keyboard"), 14, kHeadline, Vec2(0.5f * (kColumnX[0] + kColumnX[1]) * W, kHeaderY * H));
    text(text::tr("Controller"), 14, kHeadline, Vec2(0.5f * (kColumnX[2] + kColumnX[3]) * W, kHeaderY * H));
    // Rows are looked up in kRowY by the action's index, so a new entry in kRebindable needs a
    // height there too.
    for (std::size_t row = 0; row < std::size(input::kRebindable); ++row)
        text(input::actionLabel(input::kRebindable[row]), 13, kText, Vec2(kActionX * W, kRowY[row] * H));
    status_ = text("", 11, Color3B::YELLOW, Vec2(0.5f * W, kStatusY * H));

    slotsMenu_ = Menu::create();
    slotsMenu_->setPosition(0, 0);
    addChild(slotsMenu_, 1);
    bottomMenu_ = Menu::create();
    bottomMenu_->setPosition(0, 0);
    resetItem_ = Button::createSized(text::tr("Reset to defaults"), 0.3f * W, kCellHeight * H, bottomMenu_,
                                     [this](Ref*) { reset(); });
    backItem_ =
        Button::createSized(text::tr("Back"), 0.18f * W, kCellHeight * H, bottomMenu_, [this](Ref*) { close(); });
    if (resetItem_) resetItem_->setPosition(0.36f * W, kBottomY * H);
    if (backItem_) backItem_->setPosition(0.68f * W, kBottomY * H);
    addChild(bottomMenu_, 1);

    focus_ = MenuFocus::create();
    focus_->setModal(true);
    // These keys close the screen only while no slot waits; during a wait the catcher below gets
    // them first and they cancel it.
    focus_->setBackKeys(input::codesFor(input::Action::Back));
    focus_->setBackAction([this] { close(); });
    addChild(focus_, 2);
    buildSlots();
    // The first build had no focused button to restore, so the starting place is set here.
    if (!slotsMenu_->getChildren().empty()) focus_->focus(dynamic_cast<MenuItem*>(slotsMenu_->getChildren().front()));

    // In front of the focus: while a slot waits, every key-down is its answer.
    Node* catcher = Node::create();
    addChild(catcher, 3);
    auto* keys = EventListenerKeyboard::create();
    // Stopping the event keeps the focus from acting on the same press, which would otherwise move
    // it or press a button. With no slot waiting, takeKey returns false and the key goes on to the
    // focus.
    keys->onKeyPressed = [this](int code, Event* event) {
        RefPtr<KeysScreen> keep(this);
        if (takeKey(code)) event->stopPropagation();
    };
    director.getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, catcher);

    // Behind the buttons: a touch anywhere else is the screen's (nothing under it is pressed),
    // and cancels a wait.
    auto* touches = EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](Touch*, Event*) {
        if (waiting_) stopWaiting("");
        return true;
    };
    director.getEventDispatcher().addEventListenerWithSceneGraphPriority(touches, this);

    // Comes last because it places the shade and background made above.
    onVisibleRectChanged(director.getVisibleRect());
    return true;
}

void KeysScreen::onVisibleRectChanged(const Rect& visible) {
    // The fit comes first: the shade is a child of this layer, so its rectangle is worked out in
    // the layer's own coordinates, which the fit changes.
    layout::fitToVisible(this, visible);
    layout::coverVisible(background_, this, visible);
    const Rect own = layout::visibleIn(this, visible);
    shade_->setPosition(own.origin);
    shade_->setContentSize(own.size);
    Layer::onVisibleRectChanged(visible);
}

void KeysScreen::buildSlots() {
    const Size design = Director::getInstance().getWinSize();
    // The focused button is about to be removed, so its slot is remembered instead and the new
    // button for that slot gets the focus at the end. This lookup must run before the children and
    // slots_ are cleared.
    MenuItem* focused = focus_ ? focus_->getFocused() : nullptr;
    std::optional<input::Slot> keepFocus;
    for (std::size_t i = 0; i < slots_.size() && focused; ++i)
        if (slotItem(slots_[i]) == focused) keepFocus = slots_[i];

    slotsMenu_->removeAllChildren();
    slots_.clear();
    for (std::size_t row = 0; row < std::size(input::kRebindable); ++row) {
        for (std::size_t column = 0; column < std::size(kColumnX); ++column) {
            const input::Slot slot = slotAt(row, column);
            const bool waits = waiting_ && *waiting_ == slot;
            MenuItem* item = Button::createSized(waits ? "..." : input::nameOf(input::boundCode(slot)),
                                                 kCellWidth * design.width, kCellHeight * design.height, slotsMenu_,
                                                 [this, slot](Ref*) { startWaiting(slot); });
            // A button that could not be made gets no entry in slots_ either, which keeps the
            // indices of both lists in step.
            if (!item) continue;
            item->setPosition(kColumnX[column] * design.width, kRowY[row] * design.height);
            slots_.push_back(slot);
        }
    }
    // The focus still holds the removed buttons until it is given the new list, so this comes
    // before any call to focus().
    refreshFocus();
    if (keepFocus)
        if (MenuItem* item = slotItem(*keepFocus)) focus_->focus(item);
}

MenuItem* KeysScreen::slotItem(const input::Slot& slot) const {
    const auto& items = slotsMenu_->getChildren();
    for (std::size_t i = 0; i < slots_.size() && i < items.size(); ++i)
        if (slots_[i] == slot) return dynamic_cast<MenuItem*>(items[i]);
    return nullptr;
}

void KeysScreen::refreshFocus() {
    if (focus_) focus_->setItems(MenuFocus::itemsOf({slotsMenu_, bottomMenu_}));
}

const std::string& KeysScreen::statusText() const { return status_->getString(); }

void KeysScreen::setStatus(const std::string& text) { status_->setString(text); }

// Pressing another slot during a wait simply moves the wait there. `slot` belongs to the pressed
// button's callback, and buildSlots removes that button, so the rebuild is the last step and
// nothing reads `slot` after it.
void KeysScreen::startWaiting(const input::Slot& slot) {
    waiting_ = slot;
    const std::vector<int> back = input::codesFor(input::Action::Back);
    setStatus(said(slot.controller ? text::tr("Press a controller button...   %s cancels")
                                   : text::tr("Press a key...   %s cancels"),
                   back.empty() ? "" : input::nameOf(back.front())));
    buildSlots();
}

void KeysScreen::stopWaiting(const std::string& status) {
    waiting_.reset();
    setStatus(status);
    buildSlots();
}

// Returns true for every key during a wait, even one that changes nothing, so none reaches the
// menus. A refused key or one from the wrong device leaves the wait open for another try. The
// cancel test comes before the device test, so a keyboard back key also ends a wait for a
// controller button.
bool KeysScreen::takeKey(int code) {
    if (!waiting_) return false;
    const input::Slot slot = *waiting_;
    // The keyboard's back keys cancel; the controller's B may be what the player wants here.
    const std::vector<int> back = input::codesFor(input::Action::Back);
    if (!input::isControllerCode(code) && std::find(back.begin(), back.end(), code) != back.end()) {
        stopWaiting("");
        return true;
    }
    // A key while a button is awaited, or the other way round, is not an answer.
    if (input::isControllerCode(code) != slot.controller) return true;
    if (!input::canBind(slot, code)) {
        setStatus(said(text::tr("%s is kept for the menus"), input::nameOf(code)));
        return true;
    }
    const input::BindResult result = input::bind(slot, code);
    std::string status;
    if (result.swapped) {
        // Read after the bind, the other slot holds what this one gave up. If this slot had K1 and
        // the player presses K2, the other slot now has K1 and the line names K2 and K1; if this
        // slot was empty, the other one is now unbound.
        const int given = input::boundCode(result.other);
        status = given == input::kUnbound
                     ? said(text::tr("%s moved here, its old place is empty"), input::nameOf(code))
                     : said(text::tr("%s and %s swapped places"), input::nameOf(code), input::nameOf(given));
    }
    // Without a swap the status is empty, which clears the prompt.
    stopWaiting(status);
    return true;
}

// Goes through stopWaiting to drop a wait in progress and to redraw the cells with the restored
// names.
void KeysScreen::reset() {
    input::resetBindings();
    stopWaiting(text::tr("The shipped keys and buttons are back"));
}

void KeysScreen::close() {
    // The callback is moved out and the screen held by `keep`, since removal may drop the last
    // other reference. By the time the callback runs the scene no longer has the screen, so it may
    // open a new one.
    std::function<void()> closed = std::move(closed_);
    RefPtr<KeysScreen> keep(this);
    removeFromParentAndCleanup(true);
    if (closed) closed();
}
