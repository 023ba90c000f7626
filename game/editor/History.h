// SPDX-License-Identifier: MIT
#pragma once
// The editor's course and every step that made it: an edit changes a copy, and the copy stands
// only when the edit had nothing against it and the course can still be built, so an undo is
// the step before, whole. Saving marks a step; verifying (a win in test-drive) marks another.

#include "game/editor/Layout.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace editor {

struct Edit {
    std::string name;  // "move handle", shown on the undo button
    // Changes the layout it is given; "" when it did, or why not.
    std::function<std::string(Layout&)> change;
};

class History {
public:
    explicit History(Layout start);

    const Layout& layout() const { return done_.back().layout; }
    // "" when the edit stands (or changed nothing); otherwise why, and nothing changes.
    std::string apply(const Edit& edit);
    bool undo();
    bool redo();
    bool canUndo() const { return done_.size() > 1; }
    bool canRedo() const { return !undone_.empty(); }
    const std::string& undoName() const { return done_.back().name; }

    // Each step has its own number; an undo goes back to the old one.
    std::uint64_t revision() const { return done_.back().revision; }
    void markSaved() { saved_ = layout(); }
    // Whether the course differs from the one last saved (an edit and its reverse are none).
    bool unsaved() const { return layout() != saved_; }

private:
    struct Step {
        Layout layout;
        std::string name;
        std::uint64_t revision = 0;
    };
    std::vector<Step> done_;  // the last is the course as it stands
    std::vector<Step> undone_;
    std::uint64_t next_ = 1;
    Layout saved_;
};

}  // namespace editor
