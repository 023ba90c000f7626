// SPDX-License-Identifier: MIT
#pragma once
// The course editor's screen: the ground drawn as it will be played, the road over it as a line
// with handles, the things on the road, the checks next to what they concern, and two bars of
// buttons (file and history above, the palette below). Every change goes through the layout's
// history; the view (pan and zoom) is the screen's own.
//
// Pointer: drag a handle or a thing to move it, tap the line to add a handle, drag empty space
// to pan, the wheel pans (with Ctrl it zooms). Keys: the arrows pan, + and - zoom, Delete removes
// what is chosen, Ctrl+Z / Ctrl+Y undo and redo, Ctrl+S saves, Esc leaves (asking first when
// there is something unsaved).

#include "engine/core/Layer.h"
#include "game/editor/History.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Label;
class Menu;
class MenuFocus;
class MeshNode;
class Scene;
class Touch;
}  // namespace engine

// A course open in the editor: what a test drive takes along and comes back to.
struct EditorSession {
    std::string file;
    editor::History history{editor::Layout{}};
    bool newFile = false;  // not on disk yet
    // The view; none shows the whole road.
    std::optional<engine::Vec2> centre;
    float zoom = 0.f;
};

class EditorScreen : public engine::Layer {
public:
    static constexpr int kSceneTag = 5;
    static constexpr float kMinZoom = 0.2f;
    static constexpr float kMaxZoom = 2.f;

    // `unsaved`: a new course, not on disk yet.
    static engine::Scene* createScene(const std::string& file, editor::Layout layout, bool unsaved);
    static engine::Scene* createScene(EditorSession session);
    // The file's course as a test drive left it when the player went elsewhere from the drive
    // (its history and unsaved changes too), else `layout`.
    static engine::Scene* resume(const std::string& file, editor::Layout layout);
    static EditorScreen* create(EditorSession session);
    bool init(EditorSession session);
    void onVisibleRectChanged(const engine::Rect& visible) override;

    // What a pointer or a key did, in course units.
    enum class Chosen { None, Handle, Thing };
    struct Choice {
        Chosen what = Chosen::None;
        std::size_t index = 0;
    };
    // "" when the edit stands, else why (also shown for a moment).
    std::string apply(const editor::Edit& edit);
    void undo();
    void redo();
    bool save();
    void removeChosen();
    void place(editor::ThingKind kind);
    void leave();
    // Plays the course as it stands, from the crane, as a course of the player's is played; the
    // drive has a button and a key back to here.
    void testDrive();
    // Won, as it stands now, and no check against it: the player's proof that it can be won.
    bool verified() const;
    void pan(float dx, float dy);  // screen units
    void zoomBy(float factor);

    const editor::History& history() const { return history_; }
    const Choice& chosen() const { return chosen_; }
    float zoom() const { return zoom_; }
    engine::Vec2 centre() const { return centre_; }
    // Course units to the screen's, and back.
    engine::Vec2 toScreen(engine::Vec2 course) const;
    engine::Vec2 toCourse(engine::Vec2 screen) const;
    // The board that asks before leaving with unsaved changes, or nullptr.
    engine::Node* question() const { return question_; }
    const std::vector<engine::Label*>& problemLabels() const { return problemLabels_; }

protected:
    template <class T, class... Args>
    friend T* engine::createAutoreleased(Args&&... args);
    EditorScreen() = default;

private:
    void buildBars();
    // The course's settings (truck and load, ground, sky, snow, loads, falls) in the palette's place.
    void showSettings(bool shown);
    void nextLoading();
    void nextTheme();
    void nextSky();
    void showBackdrop();
    void rebuildGround();
    void redrawOverlay();
    void placeView();
    void showStatus();
    bool touchBegan(engine::Touch* touch);
    void touchMoved(engine::Touch* touch);
    void touchEnded(engine::Touch* touch);
    // Whether the key was the editor's.
    bool keyPressed(int code);
    void keyReleased(int code);
    void askBeforeLeaving();
    void goBack();
    EditorSession session() const;
    // The handle or thing under a screen point.
    Choice hit(engine::Vec2 screen) const;

    enum class Drag { None, Pan, Handle, Thing, Line, Pinch };
    float fingerSpread() const;
    // A second tap on a chosen sign or prop: its next picture.
    void nextPicture(std::size_t index);
    std::string file_;
    editor::History history_{editor::Layout{}};
    bool newFile_ = false;
    // What the pointer drags shows here before the history takes it.
    std::optional<editor::Layout> preview_;
    Drag drag_ = Drag::None;
    bool moved_ = false;
    bool tappedChosen_ = false;
    std::map<int, engine::Vec2> fingers_;  // by touch id, in the screen's units
    float pinchFrom_ = 0.f;
    float pinchZoom_ = 1.f;
    Choice chosen_;
    bool command_ = false;  // Ctrl held
    float zoom_ = 0.5f;
    engine::Vec2 centre_{240.f, 150.f};
    engine::Size win_;

    engine::Node* backdrop_ = nullptr;
    engine::Node* world_ = nullptr;
    engine::Node* ground_ = nullptr;
    engine::MeshNode* line_ = nullptr;
    engine::Node* things_ = nullptr;
    engine::Menu* topBar_ = nullptr;
    engine::Menu* palette_ = nullptr;
    engine::Menu* settings_ = nullptr;
    std::string shownBackdrop_;
    int loading_ = 0;  // the stock course whose loading the Load button took last
    engine::Label* status_ = nullptr;
    engine::MenuFocus* focus_ = nullptr;
    engine::Node* question_ = nullptr;
    std::vector<engine::Label*> problemLabels_;
};
