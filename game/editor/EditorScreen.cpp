// SPDX-License-Identifier: MIT
#include "game/editor/EditorScreen.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"
#include "engine/render/Label.h"
#include "engine/render/MeshNode.h"
#include "engine/render/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "engine/text/Translate.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuFocus.h"
#include "engine/ui/MenuItem.h"
#include "game/courses/CourseWriter.h"
#include "game/editor/Checks.h"
#include "game/editor/CourseStore.h"
#include "game/editor/Edits.h"
#include "game/editor/MyCourses.h"
#include "game/editor/QuestionBoard.h"
#include "game/input/InputMap.h"
#include "game/level/CourseList.h"
#include "game/level/Levels.h"
#include "game/menus/Toast.h"
#include "game/records/BestRuns.h"
#include "game/screens/Button.h"
#include "game/shell/GameFont.h"
#include "game/shell/Layout.h"
#include "game/terrain/TerrainGround.h"
#include "game/terrain/TerrainTheme.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>

using namespace engine;

namespace {

// Shows a course as a picture that can be panned and zoomed, and turns touches, keys and buttons
// into edits of it. history_ holds the layout; edits go through apply(), which rebuilds the ground
// and then the overlay, while a dragged handle or thing lives in the copy preview_ until the
// finger lifts. centre_ and zoom_ tie course units to the screen, and placeView() must follow a
// change of either. A test drive parks the whole session, so that the editor can be built again
// with the same history and view.
constexpr float kH = 320.f;
constexpr float kButtonScale = 0.3f;
constexpr float kTopBarY = 0.93f;
constexpr float kPaletteY = 0.07f;
// Sizes on the screen, whatever the zoom.
constexpr float kLineWidth = 3.f;
constexpr float kHandleSize = 7.f;
constexpr float kChosenHandleSize = 11.f;
// Handles within this distance compete and the nearest wins; half of it also widens a thing's box
// below its foot.
constexpr float kGrabReach = 12.f;
constexpr float kLineReach = 8.f;
constexpr float kThingHeight = 22.f;
constexpr float kProblemFont = 11.f;
constexpr float kProblemAbove = 70.f;
// A drag shorter than this is a tap.
constexpr float kTapReach = 4.f;
constexpr float kPanStep = 40.f;
constexpr float kWheelStep = 30.f;
constexpr float kZoomStep = 1.25f;
// The first view: the road across most of the screen, zoomed out no further than this, with its
// middle this high.
constexpr float kViewShare = 0.9f;
constexpr float kStartZoom = 0.4f;
constexpr float kViewHeight = 0.4f * kH;
// The crane and the terminal, drawn as the course draws them.
constexpr const char* kCraneImage = "crane.png";
constexpr const char* kTerminalImage = "terminal.png";
constexpr float kFixtureScale = 0.5f;
constexpr float kDockHeight = 30.f;
// A new thing stands this far right of the view's centre, a new stretch of road is this long.
constexpr double kExtendBy = 600.0;
constexpr double kBridgeLength = 200.0;
// Wider than kSameSpot (16), so a new thing does not at once raise the warning about two on one
// spot, unless the road has run out.
constexpr double kPlaceApart = 40.0;
// One above the focus, which is added at 10.
constexpr int kKeysZ = 11;
// The way back from a test drive: top middle, above the level's own boards.
constexpr float kReturnX = 0.5f;
constexpr float kReturnScale = 0.42f;
constexpr int kReturnZ = 60;

const Color4F kLineColour(0.25f, 0.12f, 0.05f, 0.95f);
const Color4F kHandleColour(1.f, 0.85f, 0.1f, 1.f);
const Color4F kBayColour(0.6f, 0.6f, 0.6f, 1.f);
const Color4F kChosenColour(1.f, 0.3f, 0.2f, 1.f);
const Color3B kProblemColour(230, 40, 30);

// What a palette button places, and the picture each kind is marked with.
struct PaletteEntry {
    editor::ThingKind kind;
    const char* caption;
    const char* image;  // the thing's own for a prop or a sign
};
// The order here is the order of the buttons. For a sign or prop the image is also given to the
// new thing; for the other kinds it only marks them in the editor, and their own image stays
// empty.
const PaletteEntry kPalette[] = {
    {editor::ThingKind::Charge, text::marked("Charge"), "tnt1.png"},
    {editor::ThingKind::Plank, text::marked("Plank"), "woodForBridge.png"},
    {editor::ThingKind::Bulbs, text::marked("Bulbs"), "explosiveBulb.png"},
    {editor::ThingKind::MineSwitch, text::marked("Switch"), "mineSwitchBase.png"},
    {editor::ThingKind::CubicStone, text::marked("Stone"), "cubicStone.png"},
    {editor::ThingKind::Bridge, text::marked("Bridge"), "bridgeParticle.png"},
    {editor::ThingKind::Sign, text::marked("Sign"), "arrow.png"},
    {editor::ThingKind::Prop, text::marked("Tree"), "greenTree.png"},
};

// What a second tap on a chosen sign or prop turns it into, in turn.
const std::string kSignPictures[] = {"arrow.png", "go.png", "stop.png", "explosiveSign.png", "ramp10.png"};
const std::string kPropPictures[] = {"greenTree.png", "greenTree1.png", "kaktos.png", "tireForShow.png",
                                     "woodenBoundary.png"};

// A thing's own picture comes first, then the palette's, then those for kinds the palette does not
// offer but a layout can hold. The pointer may lead into t.image, so it must not outlive the
// thing.
const char* markerOf(const editor::Thing& t) {
    if (!t.image.empty()) return t.image.c_str();
    for (const PaletteEntry& p : kPalette)
        if (p.kind == t.kind) return p.image;
    switch (t.kind) {
    case editor::ThingKind::TriangleStone: return "triangleStone.png";
    case editor::ThingKind::SpringBoard: return "springBoard.png";
    default: return "tnt1.png";
    }
}

// The codes are asked for at each call, not stored, and one action may have several keys.
bool bound(input::Action action, int code) {
    const std::vector<int> codes = input::codesFor(action);
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Two triangles that share the diagonal from a to c. The corners must follow each other round the
// shape, or the two halves overlap instead of filling it.
void quad(std::vector<MeshNode::Vertex>& out, Vec2 a, Vec2 b, Vec2 c, Vec2 d, const Color4F& colour) {
    for (const Vec2& p : {a, b, c, a, c, d}) out.push_back({p, colour});
}

// t says how far along the segment the point nearest to p lies, 0 at a and 1 at b. For p (12, 5),
// a (0, 0) and b (10, 0) it is 120 / 100 = 1.2, clamped to 1, so the distance is taken to b:
// hypot(2, 5), about 5.4.
double distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len = ab.x * ab.x + ab.y * ab.y;
    // Two ends on one point would divide by zero; t = 0 then measures to a.
    float t = len > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len : 0.f;
    t = std::clamp(t, 0.f, 1.f);
    const Vec2 q(a.x + t * ab.x, a.y + t * ab.y);
    return std::hypot(p.x - q.x, p.y - q.y);
}

}  // namespace

namespace {
// The session a test drive took along, until the editor has it back.
std::optional<EditorSession>& parked() {
    // There is room for one session only: a later drive overwrites the one before.
    static std::optional<EditorSession> session;
    return session;
}
}  // namespace

// The centre stays empty here, which tells init() to choose the first view itself. A new file
// counts as unsaved even before its first edit.
Scene* EditorScreen::createScene(const std::string& file, editor::Layout layout, bool unsaved) {
    EditorSession session;
    session.file = file;
    session.history = editor::History(std::move(layout));
    session.newFile = unsaved;
    return createScene(std::move(session));
}

// When the layer fails to initialise, the scene is still returned, tagged but empty.
Scene* EditorScreen::createScene(EditorSession session) {
    Scene* scene = Scene::create();
    scene->setTag(kSceneTag);
    if (EditorScreen* layer = EditorScreen::create(std::move(session))) scene->addChild(layer);
    return scene;
}

// The parked session is copied rather than taken, so it remains until goBack() or the drive's
// return button clears it. A session parked for another file is passed over, and the given layout
// opens with a fresh history.
Scene* EditorScreen::resume(const std::string& file, editor::Layout layout) {
    if (parked() && parked()->file == file) return createScene(*parked());
    return createScene(file, std::move(layout), false);
}

EditorScreen* EditorScreen::create(EditorSession session) {
    return createAutoreleased<EditorScreen>(std::move(session));
}

// The nodes are made first and filled last: rebuildGround() runs on into redrawOverlay() and
// showStatus(), which write to ground_, line_, things_ and status_, so all of these must exist by
// then.
bool EditorScreen::init(EditorSession session) {
    if (!Layer::init()) return false;
    file_ = session.file;
    newFile_ = session.newFile;
    history_ = std::move(session.history);
    win_ = Director::getInstance().getWinSize();
    const editor::Layout& l = history_.layout();
    if (session.centre) {
        centre_ = *session.centre;
        zoom_ = session.zoom;
    } else {
        // The whole road when it fits, else its start.
        const float length = static_cast<float>(l.end() - editor::kRoadStart);
        // In a window 480 wide, a road of 900 gets 0.9 * 480 / 900 = 0.48 and fits, if kMaxZoom
        // allows it. A road of 2000 would need 0.216, which is raised to 0.4, so that 1080 units
        // of it are shown.
        zoom_ = std::clamp(kViewShare * win_.width / std::max(length, 1.f), kStartZoom, kMaxZoom);
        const float shown = kViewShare * win_.width / zoom_;
        // For those 1080 units the centre lies 540 + 54 after the road's start. Half the window
        // covers 600 units at that zoom, so the start appears 6 units inside the left edge.
        centre_ =
            Vec2(static_cast<float>(editor::kRoadStart) + 0.5f * std::min(shown, length) + 0.05f * shown, kViewHeight);
    }

    world_ = Node::create();
    addChild(world_, 0);
    ground_ = Node::create();
    world_->addChild(ground_, 0);
    line_ = MeshNode::create();
    // Above the things at 1, so that a marker standing on the road does not hide a handle.
    world_->addChild(line_, 2);
    things_ = Node::create();
    world_->addChild(things_, 1);

    status_ = Label::createWithTTF("", kGameFont, 12);
    status_->setColor(Color3B(40, 30, 20));
    status_->setPosition(0.5f * win_.width, 0.83f * win_.height);
    addChild(status_, 5);
    buildBars();

    auto* touches = EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](Touch* t, Event*) { return touchBegan(t); };
    touches->onTouchMoved = [this](Touch* t, Event*) { touchMoved(t); };
    touches->onTouchEnded = [this](Touch* t, Event*) { touchEnded(t); };
    // A cancelled touch is treated as a lifted one: its finger leaves fingers_ and a drag under
    // way is applied.
    touches->onTouchCancelled = [this](Touch* t, Event*) { touchEnded(t); };
    EventDispatcher& events = Director::getInstance().getEventDispatcher();
    events.addEventListenerWithSceneGraphPriority(touches, this);
    // In front of the buttons' focus: the arrows pan the view here rather than move the focus.
    Node* keyTarget = Node::create();
    addChild(keyTarget, kKeysZ);
    auto* keys = EventListenerKeyboard::create();
    // Only a key the editor has used is stopped; the others go on to the listeners behind.
    keys->onKeyPressed = [this](int code, Event* event) {
        if (keyPressed(code)) event->stopPropagation();
    };
    keys->onKeyReleased = [this](int code, Event*) { keyReleased(code); };
    events.addEventListenerWithSceneGraphPriority(keys, keyTarget);
    auto* wheel = EventListenerScroll::create();
    // With the command key held the wheel zooms; otherwise both of its axes pan sideways. A notch
    // of dy = 1 gives -(0 - 1) * 30, which is 30 to the right.
    wheel->onScroll = [this](float dx, float dy, Event*) {
        if (command_)
            zoomBy(dy > 0 ? kZoomStep : 1.f / kZoomStep);
        else
            pan(-(dx - dy) * kWheelStep, 0.f);
    };
    events.addEventListenerWithSceneGraphPriority(wheel, this);

    // There is no backdrop yet at this point; showBackdrop() fits it to the window when
    // rebuildGround() makes it.
    onVisibleRectChanged(Director::getInstance().getVisibleRect());
    rebuildGround();
    return true;
}

// Makes three menus, of which the palette and the settings share the bottom row. The focus has to
// exist before showSettings(), which hands it the buttons it may visit, so that call comes last.
void EditorScreen::buildBars() {
    topBar_ = Menu::create();
    topBar_->setPosition(Vec2(0.f, 0.f));
    // x and y are shares of the window. A button that cannot be made is left out and its slot
    // stays empty.
    const auto put = [&](Menu* menu, const char* caption, float x, float y, Button::Action action) {
        if (MenuItem* item = Button::createButton(caption, kButtonScale, menu, std::move(action)))
            item->setPosition(x * win_.width, y * win_.height);
    };
    const std::pair<const char*, Button::Action> top[] = {
        {text::tr("Back"), [this](Ref*) { leave(); }},
        {text::tr("Save"), [this](Ref*) { save(); }},
        {text::tr("Undo"), [this](Ref*) { undo(); }},
        {text::tr("Redo"), [this](Ref*) { redo(); }},
        {text::tr("Drive"), [this](Ref*) { testDrive(); }},
        {text::tr("Extend"), [this](Ref*) { apply(editor::extendRoad(kExtendBy)); }},
        {text::tr("Remove"), [this](Ref*) { removeChosen(); }},
        {text::tr("Zoom out"), [this](Ref*) { zoomBy(1.f / kZoomStep); }},
        {text::tr("Zoom in"), [this](Ref*) { zoomBy(kZoomStep); }},
    };
    // Nine buttons give slots of 1/9: the first is centred at 0.056 of the width, the last at
    // 0.944.
    const float across = 1.f / static_cast<float>(std::size(top));
    for (std::size_t i = 0; i < std::size(top); ++i)
        put(topBar_, top[i].first, across * (static_cast<float>(i) + 0.5f), kTopBarY, top[i].second);
    addChild(topBar_, 6);

    // The bottom row: the palette, or the course's own settings in its place.
    palette_ = Menu::create();
    palette_->setPosition(Vec2(0.f, 0.f));
    // The eight palette entries and the Course button make nine slots. The settings row uses the
    // same slots for its own nine buttons, so a tenth there would be centred at 9.5 / 9, beyond
    // the right edge.
    const float step = 1.f / static_cast<float>(std::size(kPalette) + 1);
    const auto slot = [step](std::size_t i) { return step * (static_cast<float>(i) + 0.5f); };
    for (std::size_t i = 0; i < std::size(kPalette); ++i) {
        const PaletteEntry& entry = kPalette[i];
        put(palette_, text::tr(entry.caption), slot(i), kPaletteY, [this, kind = entry.kind](Ref*) { place(kind); });
    }
    put(palette_, text::tr("Course"), slot(std::size(kPalette)), kPaletteY, [this](Ref*) { showSettings(true); });
    addChild(palette_, 6);

    settings_ = Menu::create();
    settings_->setPosition(Vec2(0.f, 0.f));
    // Each action reads the layout when it is pressed, so Fewer and More step from the present
    // number. No limit is tested here: a value that the edit refuses ends as a toast in apply().
    const std::pair<const char*, Button::Action> course[] = {
        {text::tr("Load"), [this](Ref*) { nextLoading(); }},
        {text::tr("Ground"), [this](Ref*) { nextTheme(); }},
        {text::tr("Sky"), [this](Ref*) { nextSky(); }},
        {text::tr("Snow"), [this](Ref*) { apply(editor::setSnow(!history_.layout().snow)); }},
        {text::tr("Fewer"), [this](Ref*) { apply(editor::setLoads(history_.layout().loading.loads - 1)); }},
        {text::tr("More"), [this](Ref*) { apply(editor::setLoads(history_.layout().loading.loads + 1)); }},
        {text::tr("Falls -"), [this](Ref*) { apply(editor::setFallLimit(history_.layout().fallLimit - 1)); }},
        {text::tr("Falls +"), [this](Ref*) { apply(editor::setFallLimit(history_.layout().fallLimit + 1)); }},
        {text::tr("Things"), [this](Ref*) { showSettings(false); }},
    };
    for (std::size_t i = 0; i < std::size(course); ++i)
        put(settings_, course[i].first, slot(i), kPaletteY, course[i].second);
    addChild(settings_, 6);

    focus_ = MenuFocus::create();
    // Esc leaves; the arrows are the view's, so the focus moves with Tab alone.
    focus_->setBackKeys(input::codesFor(input::Action::Back));
    focus_->setBackAction([this] { leave(); });
    addChild(focus_, 10);
    showSettings(false);
}

// Goes round the list: after ramp10.png comes arrow.png again, and a picture that is not in the
// list is followed by the first one.
void EditorScreen::nextPicture(std::size_t index) {
    const auto& things = history_.layout().things;
    if (index >= things.size()) return;
    const editor::Thing& t = things[index];
    // Both lists must keep the same length: the choice between them has to give one array type, or
    // std::begin and std::end no longer compile here.
    const auto& pictures = t.kind == editor::ThingKind::Sign ? kSignPictures : kPropPictures;
    // The other kinds have no pictures to choose from, so a second tap on one changes nothing.
    if (t.kind != editor::ThingKind::Sign && t.kind != editor::ThingKind::Prop) return;
    const auto now = std::find(std::begin(pictures), std::end(pictures), t.image);
    const auto next = now == std::end(pictures) || now + 1 == std::end(pictures) ? std::begin(pictures) : now + 1;
    apply(editor::setPicture(index, *next));
}

// The two menus lie in the same place, so the hidden one is also disabled and only the visible one
// answers. The focus gets a new list for the same reason: it must not stop at buttons nobody can
// see.
void EditorScreen::showSettings(bool shown) {
    settings_->setVisible(shown);
    settings_->setEnabled(shown);
    palette_->setVisible(!shown);
    palette_->setEnabled(!shown);
    focus_->setItems(MenuFocus::itemsOf({topBar_, shown ? settings_ : palette_}));
}

void EditorScreen::nextLoading() {
    // The stock courses in turn, each with its truck, load and loading bay.
    const int stock = stockLevelCount();
    // The remainder below would divide by zero.
    if (stock < 1) return;
    // Levels count from 1: with nine of them 0 gives 1, 8 gives 9, and 9 wraps to 1. The number
    // moves on before the file is read, so a course that is refused is passed over at the next
    // press.
    loading_ = loading_ % stock + 1;
    const std::optional<std::string> text = readCourseText(levelEntry(loading_).file);
    const course::CourseRead start = text ? editor::readStockStart(*text) : course::CourseRead{};
    if (!start.file) {
        Toast::show(this, start.error.text());
        return;
    }
    apply(editor::useLoading(*start.file));
}

void EditorScreen::nextTheme() {
    const auto themes = terrain::themes();
    const std::string& now = history_.layout().theme;
    std::size_t at = 0;
    while (at < themes.size() && themes[at].name != now) ++at;
    // The two bridge themes are for short pieces between hills, not a whole road.
    for (std::size_t tried = 0; tried < themes.size(); ++tried) {
        // The search starts after the present theme and looks at each one at most once, so it ends
        // even if every name contains the word. With an empty list the loop is not entered, and
        // the remainder never sees zero.
        at = (at + 1) % themes.size();
        const std::string name(themes[at].name);
        if (name.find("bridge") == std::string::npos) {
            apply(editor::setTheme(name));
            return;
        }
    }
}

void EditorScreen::nextSky() {
    // The stock courses' backdrops with their hills, in turn.
    std::vector<std::pair<std::string, std::string>> skies;
    // A backdrop and its hills count as one sky, so two levels that share both add one entry,
    // while the same backdrop with other hills adds another. The order is that of first
    // appearance.
    for (int level = 1; level <= stockLevelCount(); ++level) {
        const LevelData& data = levelData(level);
        const std::pair<std::string, std::string> sky{data.backdrop, data.hills};
        if (std::find(skies.begin(), skies.end(), sky) == skies.end()) skies.push_back(sky);
    }
    if (skies.empty()) return;
    const editor::Layout& l = history_.layout();
    const auto now = std::find(skies.begin(), skies.end(), std::make_pair(l.backdrop, l.hills));
    // A sky that is not in the list, like the last one, is followed by the first.
    const auto next = now == skies.end() || now + 1 == skies.end() ? skies.begin() : now + 1;
    apply(editor::setBackdrop(next->first, next->second));
}

void EditorScreen::onVisibleRectChanged(const Rect& visible) {
    layout::fitToVisible(this, visible);
    if (backdrop_) layout::coverVisible(backdrop_, this, visible);
    Layer::onVisibleRectChanged(visible);
}

// centre_ falls on the middle of the window. With a width of 480, a centre at 1000 and a zoom of
// 0.5, course x 1100 appears at 240 + 100 * 0.5 = 290.
Vec2 EditorScreen::toScreen(Vec2 course) const {
    return Vec2(0.5f * win_.width + (course.x - centre_.x) * zoom_,
                0.5f * win_.height + (course.y - centre_.y) * zoom_);
}

// The inverse of toScreen(): 290 gives 1000 + 50 / 0.5 = 1100 again. It divides by zoom_, which
// must therefore stay above zero.
Vec2 EditorScreen::toCourse(Vec2 screen) const {
    return Vec2(centre_.x + (screen.x - 0.5f * win_.width) / zoom_,
                centre_.y + (screen.y - 0.5f * win_.height) / zoom_);
}

// The children of world_ keep course units; only this node is scaled and moved, to where the
// course's origin falls on the screen. The overlay is drawn again because its sizes depend on the
// zoom.
void EditorScreen::placeView() {
    world_->setScale(zoom_);
    world_->setPosition(toScreen(Vec2(0.f, 0.f)));
    redrawOverlay();
}

// dx and dy are screen distances, so a key's step looks the same at each zoom: 40 moves the centre
// by 80 course units at 0.5.
void EditorScreen::pan(float dx, float dy) {
    centre_ = Vec2(centre_.x + dx / zoom_, centre_.y + dy / zoom_);
    placeView();
}

// centre_ is untouched, so the view grows and shrinks about the middle of the window.
void EditorScreen::zoomBy(float factor) {
    zoom_ = std::clamp(zoom_ * factor, kMinZoom, kMaxZoom);
    placeView();
}

void EditorScreen::showBackdrop() {
    const std::string& wanted = history_.layout().backdrop;
    // This runs after each edit, and most edits leave the backdrop alone. When the picture could
    // not be made backdrop_ is null, so the next rebuild tries it again.
    if (backdrop_ && shownBackdrop_ == wanted) return;
    if (backdrop_) removeChild(backdrop_, true);
    backdrop_ = Sprite::create(wanted);
    shownBackdrop_ = wanted;
    if (!backdrop_) return;
    backdrop_->setPosition(0.5f * win_.width, 0.5f * win_.height);
    // Behind world_, which is at 0.
    addChild(backdrop_, -2);
    layout::coverVisible(backdrop_, this, Director::getInstance().getVisibleRect());
}

// Builds from the history's layout and not from preview_: during a drag only the overlay moves,
// and the ground follows once the edit is applied.
void EditorScreen::rebuildGround() {
    showBackdrop();
    ground_->removeAllChildren();
    const editor::Built built = editor::toCourse(history_.layout());
    // A layout that cannot be built shows no ground, but its line, handles and things are still
    // drawn and can be worked on.
    if (built.file) {
        float x = static_cast<float>(editor::kRoadStart);
        // Pieces lie end to end from kRoadStart. x moves on even when a node could not be made, so
        // the later ones keep their places. piece.y is a share of the height of 320: 0.2 gives 64.
        for (const course::Piece& piece : built.file->course.pieces) {
            if (!piece.made) continue;
            if (MeshNode* node = terrain::makeGroundNode(*piece.made, Vec2(x, piece.y * kH))) ground_->addChild(node);
            x += static_cast<float>(piece.made->width() * piece.made->profile().scale);
        }
    }
    const editor::Layout& l = history_.layout();
    const float f = Director::getInstance().getContentScaleFactor();
    const auto fixture = [&](const char* image, Vec2 at, Vec2 anchor) {
        if (Sprite* sprite = Sprite::create(image)) {
            // The sprite's present scale is kept as a factor rather than overwritten.
            sprite->setScale(kFixtureScale * f * sprite->getScale());
            sprite->setAnchorPoint(anchor);
            sprite->setPosition(at);
            ground_->addChild(sprite, -1);
        }
    };
    // The crane stands on its foot, the middle of its bottom edge.
    fixture(kCraneImage, Vec2(static_cast<float>(l.loading.crane.x), static_cast<float>(l.loading.crane.y)),
            Vec2(0.5f, 0.f));
    // The terminal is held by the middle of its left edge, 30 below the road's end: a road that
    // ends at 90.8 puts it at 60.8. This needs at least one handle in the road.
    fixture(kTerminalImage, Vec2(static_cast<float>(l.end()), static_cast<float>(l.road.back().y) - kDockHeight),
            Vec2(0.f, 0.5f));
    placeView();
}

// Draws all that lies over the ground, from preview_ during a drag and from the history otherwise.
// Sizes are multiplied by unit, which cancels the scale of world_: at zoom 0.5 a handle of 7 is
// made 14 course units wide and still looks 7 wide.
void EditorScreen::redrawOverlay() {
    const editor::Layout& l = preview_ ? *preview_ : history_.layout();
    const float unit = 1.f / zoom_;
    std::vector<MeshNode::Vertex> mesh;
    for (std::size_t i = 1; i < l.road.size(); ++i) {
        const Vec2 a(static_cast<float>(l.road[i - 1].x), static_cast<float>(l.road[i - 1].y));
        const Vec2 b(static_cast<float>(l.road[i].x), static_cast<float>(l.road[i].y));
        const Vec2 d = b - a;
        const float len = std::hypot(d.x, d.y);
        // Two handles on one point give no direction, and the division by len below would fail.
        if (len <= 0) continue;
        // n stands square to the segment and is half the line's width long: for a level segment at
        // zoom 1 it is (0, 1.5), so the strip reaches 1.5 to either side.
        const Vec2 n(-d.y / len * kLineWidth * 0.5f * unit, d.x / len * kLineWidth * 0.5f * unit);
        quad(mesh, a - n, b - n, b + n, a + n, kLineColour);
    }
    // The first handles of the road belong to the loading bay. They are drawn grey because
    // touchBegan() will not drag them. All handles go into the mesh after the lines, so they are
    // drawn over them.
    const std::size_t bay = l.bayHandles();
    for (std::size_t i = 0; i < l.road.size(); ++i) {
        const bool chosen = chosen_.what == Chosen::Handle && chosen_.index == i;
        const float half = 0.5f * (chosen ? kChosenHandleSize : kHandleSize) * unit;
        const Vec2 c(static_cast<float>(l.road[i].x), static_cast<float>(l.road[i].y));
        const Color4F& colour = chosen ? kChosenColour : i < bay ? kBayColour : kHandleColour;
        quad(mesh, c + Vec2(-half, -half), c + Vec2(half, -half), c + Vec2(half, half), c + Vec2(-half, half), colour);
    }
    line_->setTriangles(std::move(mesh));

    things_->removeAllChildren();
    for (std::size_t i = 0; i < l.things.size(); ++i) {
        const editor::Thing& t = l.things[i];
        Sprite* marker = Sprite::create(markerOf(t));
        if (!marker) continue;
        const float height = marker->getContentSize().height;
        // A picture 88 high gets 22 / 88 = 0.25 at zoom 1. One without height keeps its scale,
        // since it would divide by zero.
        if (height > 0) marker->setScale(kThingHeight * unit / height);
        marker->setAnchorPoint(Vec2(0.5f, 0.f));
        // A thing has no height of its own; it is read off the road, so markers follow when a
        // handle moves beneath them.
        marker->setPosition(static_cast<float>(t.x), static_cast<float>(l.roadHeight(t.x)));
        if (chosen_.what == Chosen::Thing && chosen_.index == i) marker->setColor(Color3B(255, 120, 100));
        things_->addChild(marker);
    }
    // The labels left things_ with its other children above, so the list is emptied to match.
    problemLabels_.clear();
    // The layout being dragged is checked too, so a warning comes and goes while the finger moves.
    // check() writes the whole course to measure it, and this happens at each step of a pan or
    // zoom as well.
    for (const editor::Problem& p : editor::check(l)) {
        Label* label = Label::createWithTTF(p.message, kGameFont, kProblemFont);
        label->setColor(kProblemColour);
        // The label sits in world_ and would otherwise grow and shrink with the zoom.
        label->setScale(unit);
        label->setPosition(static_cast<float>(p.x), static_cast<float>(l.roadHeight(p.x)) + kProblemAbove * unit);
        things_->addChild(label);
        problemLabels_.push_back(label);
    }
    showStatus();
}

// Tells of the history's layout, so the line does not change during a drag, only when the edit is
// applied.
void EditorScreen::showStatus() {
    const editor::Layout& l = history_.layout();
    std::string line = l.title + "   " + l.loading.truck + ", " + std::to_string(l.loading.loads) + " " +
                       l.loading.cargo + ", " + text::tr("lost after") + " " + std::to_string(l.fallLimit) + ", " +
                       l.theme + (l.snow ? ", " + std::string(text::tr("snow")) : "");
    // A new file is named unsaved even when the history holds no edit, because nothing of it is on
    // disk yet.
    if (history_.unsaved() || newFile_) line += std::string("  (") + text::tr("unsaved") + ")";
    if (verified()) line += std::string("  ") + text::tr("verified");
    status_->setString(line);
}

// Needs a layout without warnings, a course that can be built, and a recorded win for exactly that
// text. Undoing back to the content that was won therefore makes it verified again.
bool EditorScreen::verified() const {
    const editor::Layout& l = history_.layout();
    if (!editor::check(l).empty()) return false;
    const editor::Built built = editor::toCourse(l);
    if (!built.file) return false;
    // A win is kept by the course's content: any change since is another course, not yet won.
    return BestRuns::stored(UserDefault::getInstance(), playerRecords(course::writeCourse(*built.file))).won;
}

// Copies the history and the view. The choice and a drag under way are not part of a session, so a
// restored editor starts with neither.
EditorSession EditorScreen::session() const {
    EditorSession s;
    s.file = file_;
    s.history = history_;
    s.newFile = newFile_;
    s.centre = centre_;
    s.zoom = zoom_;
    return s;
}

namespace {

// Laid over a test drive: the way back to the editor, a button and a key.
class DriveReturn : public Layer {
public:
    static DriveReturn* create(std::shared_ptr<EditorSession> session) {
        return createAutoreleased<DriveReturn>(std::move(session));
    }
    bool init(std::shared_ptr<EditorSession> session) {
        if (!Layer::init()) return false;
        session_ = std::move(session);
        const Size win = Director::getInstance().getWinSize();
        Menu* menu = Menu::create();
        menu->setPosition(Vec2(0.f, 0.f));
        if (MenuItem* item = Button::createButton(text::tr("Editor"), kReturnScale, menu, [this](Ref*) { back(); }))
            item->setPosition(kReturnX * win.width, kTopBarY * win.height);
        addChild(menu);
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](int code, Event* event) {
            // Other keys are not stopped and stay with the level.
            if (!bound(input::Action::EditorTestDrive, code)) return;
            // The same key starts the drive in the editor and ends it here.
            event->stopPropagation();
            back();
        };
        Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);
        layout::fitToVisible(this, Director::getInstance().getVisibleRect());
        return true;
    }
    void onVisibleRectChanged(const Rect& visible) override {
        layout::fitToVisible(this, visible);
        Layer::onVisibleRectChanged(visible);
    }

private:
    void back() {
        // The button and the key can both fire before the scene changes; the second call would
        // push another editor.
        if (left_) return;
        left_ = true;
        // The session goes back through session_, so the parked copy is no longer needed.
        parked().reset();
        Director::getInstance().pushScene(EditorScreen::createScene(*session_));
    }
    std::shared_ptr<EditorSession> session_;
    bool left_ = false;

protected:
    template <class T, class... Args>
    friend T* engine::createAutoreleased(Args&&... args);
    DriveReturn() = default;
};

}  // namespace

// Drives the text a course file would hold rather than the layout itself: the course is built,
// written and read again, so anything the reader refuses shows as a toast before the drive. The
// course need not be saved first.
void EditorScreen::testDrive() {
    const editor::Built built = editor::toCourse(history_.layout());
    if (!built.file) {
        Toast::show(this, built.error);
        return;
    }
    const std::string text = course::writeCourse(*built.file);
    CourseLoad load = loadCourseText(text, file_);
    if (!load.entry) {
        Toast::show(this, load.error);
        return;
    }
    const int level = addPlayerCourse(std::move(*load.entry), text);
    Scene* drive = createLevelScene(level);
    // Leaves before anything is parked, so an earlier session is not overwritten by a drive that
    // did not start.
    if (!drive) return;
    // The overlay gets this session, while parked() keeps a copy of its own.
    auto session = std::make_shared<EditorSession>(this->session());
    // Should the player leave the drive another way, the editor's Edit finds the course as it was.
    parked() = *session;
    drive->addChild(DriveReturn::create(session), kReturnZ);
    Director::getInstance().pushScene(drive);
}

// Gives back an empty string when the edit was taken, otherwise the reason, which has already been
// shown. Callers use it to decide whether to choose the new handle or thing.
std::string EditorScreen::apply(const editor::Edit& edit) {
    const std::string refused = history_.apply(edit);
    if (!refused.empty()) Toast::show(this, refused);
    // Also needed after a refusal: a drag may have drawn its preview, and this puts the real
    // layout back on the screen.
    rebuildGround();
    return refused;
}

void EditorScreen::undo() {
    // A choice is only an index, and after the step it could name another handle or thing, or lie
    // past the end.
    chosen_ = {};
    if (history_.undo()) rebuildGround();
}

void EditorScreen::redo() {
    chosen_ = {};
    if (history_.redo()) rebuildGround();
}

// The answer matters to askBeforeLeaving(), which leaves only when it is true.
bool EditorScreen::save() {
    const std::string error = editor::saveCourse(file_, history_.layout());
    if (!error.empty()) {
        Toast::show(this, error);
        return false;
    }
    // Only after the file was written: from here on leave() asks no question until the next edit.
    history_.markSaved();
    newFile_ = false;
    Toast::show(this, text::tr("Saved"));
    // Saving does not rebuild the ground, so the unsaved note is taken away here.
    showStatus();
    return true;
}

// The choice is copied and cleared before the edit, because apply() redraws at once and the old
// index would then mark whatever moved into the gap.
void EditorScreen::removeChosen() {
    const Choice was = chosen_;
    chosen_ = {};
    if (was.what == Chosen::Handle)
        apply(editor::removeHandle(was.index));
    else if (was.what == Chosen::Thing)
        apply(editor::removeThing(was.index));
}

void EditorScreen::place(editor::ThingKind kind) {
    const editor::Layout& l = history_.layout();
    // In the middle of the view, kept on the road.
    double x = std::clamp(static_cast<double>(centre_.x), editor::kBayEnd, l.end());
    // Beside what already stands there, so the new thing can be seen and grabbed.
    const auto taken = [&](double at) {
        // Things of any kind count. With things at 490 and 530 and the view's centre at 500, 500
        // and 540 are each 10 from one of them, so the new thing goes to 580. Near the road's end
        // the search stops, and the last place is used even if it is taken.
        return std::any_of(l.things.begin(), l.things.end(),
                           [&](const editor::Thing& t) { return std::abs(t.x - at) < kPlaceApart; });
    };
    while (taken(x) && x + kPlaceApart <= l.end()) x += kPlaceApart;
    editor::Thing t;
    t.kind = kind;
    t.x = x;
    // A bridge begun less than 200 before the road's end is cut short there.
    if (kind == editor::ThingKind::Bridge) t.endX = std::min(x + kBridgeLength, l.end());
    for (const PaletteEntry& p : kPalette)
        if (p.kind == kind && (kind == editor::ThingKind::Sign || kind == editor::ThingKind::Prop)) t.image = p.image;
    if (apply(editor::place(t)).empty()) {
        // The new thing is the one chosen: the next drag or Delete is about it.
        const auto& things = history_.layout().things;
        // The new thing is looked for by kind and place, so its position in the list does not
        // matter. x is snapped for the comparison because the stored place is a snapped one; if
        // two match, the later is chosen.
        for (std::size_t i = 0; i < things.size(); ++i)
            if (things[i].kind == kind && things[i].x == editor::snap(x)) chosen_ = {Chosen::Thing, i};
        // apply() has drawn already, but before the choice was made.
        redrawOverlay();
    }
}

// Measures on the screen, so the reach is the same at each zoom. Handles are tried first and the
// nearest wins; a thing is found only when no handle is in reach, and where two things overlap the
// earlier in the list is taken.
EditorScreen::Choice EditorScreen::hit(Vec2 screen) const {
    const editor::Layout& l = history_.layout();
    Choice best;
    float nearest = kGrabReach;
    for (std::size_t i = 0; i < l.road.size(); ++i) {
        const Vec2 p = toScreen(Vec2(static_cast<float>(l.road[i].x), static_cast<float>(l.road[i].y)));
        const float d = std::hypot(p.x - screen.x, p.y - screen.y);
        if (d < nearest) {
            nearest = d;
            best = {Chosen::Handle, i};
        }
    }
    if (best.what != Chosen::None) return best;
    for (std::size_t i = 0; i < l.things.size(); ++i) {
        const editor::Thing& t = l.things[i];
        const Vec2 foot = toScreen(Vec2(static_cast<float>(t.x), static_cast<float>(l.roadHeight(t.x))));
        // The box reaches 13.2 to either side of the foot, from 6 below it to 22 above.
        const bool inside = std::abs(screen.x - foot.x) < kThingHeight * 0.6f &&
                            screen.y >= foot.y - kGrabReach * 0.5f && screen.y <= foot.y + kThingHeight;
        if (inside) return {Chosen::Thing, i};
    }
    return best;
}

// False refuses the touch, and its moves and its end are then not sent here.
bool EditorScreen::touchBegan(Touch* touch) {
    if (question_) return false;
    // The layer is itself fitted to the window, so the touch is brought into its units first. With
    // a height of 320, touches above 278.4 and below 41.6 are left to the bars.
    const Vec2 at = convertToNodeSpace(touch->getLocation());
    // The bars' buttons take their own touches.
    if (at.y > (kTopBarY - 0.06f) * win_.height || at.y < (kPaletteY + 0.06f) * win_.height) return false;
    fingers_[touch->getId()] = at;
    if (fingers_.size() == 2) {
        // A second finger: the two pinch the view until both are lifted.
        drag_ = Drag::Pinch;
        // What the first finger had dragged is dropped, not applied: a pinch ends without an edit.
        preview_.reset();
        pinchFrom_ = fingerSpread();
        pinchZoom_ = zoom_;
        redrawOverlay();
        return true;
    }
    if (fingers_.size() > 2) return false;
    moved_ = false;
    const Choice was = chosen_;
    chosen_ = hit(at);
    // Only a tap on a thing that was already chosen changes its picture; the first tap just
    // chooses it.
    tappedChosen_ = chosen_.what == Chosen::Thing && was.what == Chosen::Thing && was.index == chosen_.index;
    if (chosen_.what == Chosen::Handle) {
        // A bay handle can be chosen and is shown so, but it does not follow the finger.
        drag_ = chosen_.index < history_.layout().bayHandles() ? Drag::None : Drag::Handle;
    } else if (chosen_.what == Chosen::Thing) {
        drag_ = Drag::Thing;
    } else {
        // Empty ground pans. Near the line the drag is called Line, which matters only for a tap:
        // that adds a handle, while a movement pans just the same.
        drag_ = Drag::Pan;
        const editor::Layout& l = history_.layout();
        for (std::size_t i = 1; i < l.road.size(); ++i) {
            const Vec2 a = toScreen(Vec2(static_cast<float>(l.road[i - 1].x), static_cast<float>(l.road[i - 1].y)));
            const Vec2 b = toScreen(Vec2(static_cast<float>(l.road[i].x), static_cast<float>(l.road[i].y)));
            if (distanceToSegment(at, a, b) < kLineReach) drag_ = Drag::Line;
        }
    }
    redrawOverlay();
    return true;
}

float EditorScreen::fingerSpread() const {
    // Zero for fewer than two fingers; touchMoved() tests the starting spread before dividing by
    // it.
    if (fingers_.size() < 2) return 0.f;
    const Vec2 a = fingers_.begin()->second, b = std::next(fingers_.begin())->second;
    return std::hypot(a.x - b.x, a.y - b.y);
}

void EditorScreen::touchMoved(Touch* touch) {
    const Vec2 at = convertToNodeSpace(touch->getLocation());
    fingers_[touch->getId()] = at;
    if (drag_ == Drag::Pinch) {
        if (pinchFrom_ > 0.f && fingers_.size() == 2) {
            // Reckoned from the start of the pinch, not from the last move, so rounding does not
            // pile up: a spread that grows from 100 to 150 turns a zoom of 0.4 into 0.6.
            zoom_ = std::clamp(pinchZoom_ * fingerSpread() / pinchFrom_, kMinZoom, kMaxZoom);
            placeView();
        }
        return;
    }
    const Vec2 start = convertToNodeSpace(touch->getStartLocation());
    // Once set it stays set for this touch, so a finger that returns to its starting point still
    // ends a drag and not a tap.
    if (std::hypot(at.x - start.x, at.y - start.y) > kTapReach) moved_ = true;
    if (!moved_) return;
    const Vec2 course = toCourse(at);
    switch (drag_) {
    case Drag::Pan:
    case Drag::Line: {
        // From here on it is a plain pan, so lifting the finger adds no handle.
        drag_ = Drag::Pan;
        const Vec2 d = touch->getDelta();
        // The touch's movement is in window units; dividing by the layer's scale keeps the course
        // under the finger.
        const float scale = getScale() > 0 ? getScale() : 1.f;
        // The centre moves against the finger, so the picture moves with it.
        pan(-d.x / scale, -d.y / scale);
        break;
    }
    case Drag::Handle:
        // Each move starts again from the history's layout, so steps do not add up. The change is
        // made on this copy alone; the history gets one edit when the finger lifts, and one undo
        // takes back the whole drag.
        preview_ = history_.layout();
        if (editor::moveHandle(chosen_.index, {course.x, course.y}).change(*preview_).empty())
            redrawOverlay();
        else
            preview_.reset();
        break;
    case Drag::Thing:
        preview_ = history_.layout();
        // Only x is used, since a thing's height comes from the road.
        if (editor::moveThing(chosen_.index, course.x).change(*preview_).empty())
            redrawOverlay();
        else
            preview_.reset();
        break;
    case Drag::None:
    case Drag::Pinch: break;
    }
}

void EditorScreen::touchEnded(Touch* touch) {
    fingers_.erase(touch->getId());
    if (drag_ == Drag::Pinch) {
        // The finger left over from a pinch does not begin a drag of its own.
        if (fingers_.empty()) drag_ = Drag::None;
        return;
    }
    const Vec2 course = toCourse(convertToNodeSpace(touch->getLocation()));
    // The kind of drag is kept aside and the preview cleared before any edit, because apply()
    // redraws and redrawOverlay() would prefer the old preview to the new layout.
    const Drag drag = drag_;
    drag_ = Drag::None;
    preview_.reset();
    if (drag == Drag::Line && !moved_) {
        // The new handle is chosen by looking under the finger again, so the next Remove is about
        // it.
        if (apply(editor::addHandle({course.x, course.y})).empty())
            chosen_ = hit(convertToNodeSpace(touch->getLocation()));
        redrawOverlay();
    } else if (drag == Drag::Handle && moved_) {
        apply(editor::moveHandle(chosen_.index, {course.x, course.y}));
    } else if (drag == Drag::Thing && moved_) {
        apply(editor::moveThing(chosen_.index, course.x));
    } else if (drag == Drag::Thing && tappedChosen_) {
        nextPicture(chosen_.index);
    } else {
        redrawOverlay();
    }
}

// True means the key was used, and the listener then stops it.
bool EditorScreen::keyPressed(int code) {
    if (question_) return false;
    if (bound(input::Action::EditorCommand, code)) {
        // Held until keyReleased() sees the key go up.
        command_ = true;
        return true;
    }
    using Step = std::pair<input::Action, std::function<void()>>;
    // Ctrl and a key: a command; a key alone: the view, the chosen thing, a drive.
    const Step commands[] = {
        {input::Action::EditorUndo, [this] { undo(); }},
        {input::Action::EditorRedo, [this] { redo(); }},
        {input::Action::EditorSave, [this] { save(); }},
    };
    // The order counts: if one key is bound to two of these actions, the first in the table runs.
    const Step keys[] = {
        {input::Action::EditorPanLeft, [this] { pan(-kPanStep, 0.f); }},
        {input::Action::EditorPanRight, [this] { pan(kPanStep, 0.f); }},
        {input::Action::EditorPanUp, [this] { pan(0.f, kPanStep); }},
        {input::Action::EditorPanDown, [this] { pan(0.f, -kPanStep); }},
        {input::Action::EditorZoomIn, [this] { zoomBy(kZoomStep); }},
        {input::Action::EditorZoomOut, [this] { zoomBy(1.f / kZoomStep); }},
        {input::Action::EditorRemove, [this] { removeChosen(); }},
        {input::Action::EditorTestDrive, [this] { testDrive(); }},
    };
    const auto run = [code](const auto& table) {
        for (const Step& step : table) {
            if (!bound(step.first, code)) continue;
            step.second();
            return true;
        }
        return false;
    };
    // While the command key is held the plain keys are not looked at, so a panning key then does
    // nothing here.
    return command_ ? run(commands) : run(keys);
}

void EditorScreen::keyReleased(int code) {
    if (bound(input::Action::EditorCommand, code)) command_ = false;
}

void EditorScreen::leave() {
    // The question is already open; asking again would lay a second board over it.
    if (question_) return;
    if (history_.unsaved() || newFile_)
        askBeforeLeaving();
    else
        goBack();
}

void EditorScreen::askBeforeLeaving() {
    // While question_ is set, touches, keys and leave() are all refused. Each of the three answers
    // must therefore clear it, or the editor would no longer respond.
    question_ = askQuestion(this, text::tr("This course has changes that are not saved."), "",
                            {{text::tr("Save"),
                              [this] {
                                  question_ = nullptr;
                                  // A save that fails keeps the editor open, with the reason in a
                                  // toast.
                                  if (save()) goBack();
                              }},
                             {text::tr("Leave"),
                              [this] {
                                  question_ = nullptr;
                                  goBack();
                              }},
                             {text::tr("Stay"), [this] { question_ = nullptr; }}});
}

void EditorScreen::goBack() {
    // Forgets the session, so that opening the course again starts from the layout given to
    // resume() and not from this one, whose changes may have been abandoned.
    parked().reset();
    Director::getInstance().pushScene(MyCourses::createScene());
}
