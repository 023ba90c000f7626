// SPDX-License-Identifier: MIT
#include "game/editor/History.h"

namespace editor {

namespace {
// A long session's worth of steps; the oldest go first after that.
constexpr std::size_t kMostSteps = 1000;
}  // namespace

History::History(Layout start) {
    // Copied first, since the next line moves start away.
    saved_ = start;
    done_.push_back({std::move(start), "", 0});
}

std::string History::apply(const Edit& edit) {
    Layout next = layout();
    if (std::string refused = edit.change(next); !refused.empty()) return refused;
    // Tested before the push, so an edit that changes nothing leaves the redo steps alone.
    if (next == layout()) return {};
    if (const Built built = toCourse(next); !built.file) return built.error;
    done_.push_back({std::move(next), edit.name, next_++});
    // The next oldest step becomes the one undo stops at. done_ is never left empty, which
    // layout() needs.
    if (done_.size() > kMostSteps) done_.erase(done_.begin());
    undone_.clear();
    return {};
}

bool History::undo() {
    if (!canUndo()) return false;
    undone_.push_back(std::move(done_.back()));
    done_.pop_back();
    return true;
}

bool History::redo() {
    if (!canRedo()) return false;
    done_.push_back(std::move(undone_.back()));
    undone_.pop_back();
    return true;
}

}  // namespace editor
