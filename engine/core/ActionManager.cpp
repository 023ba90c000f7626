// SPDX-License-Identifier: MIT
#include "engine/core/ActionManager.h"

#include "engine/core/Action.h"

#include <algorithm>

namespace engine {

// Keeps a list of retained actions with their targets and steps the live ones once per update.
// Removal marks an entry dead and stops its action at once, but erasing waits until no update is
// running, so that indexes stay valid while steps add or remove actions.
ActionManager::~ActionManager() { removeAllActions(); }

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) return;
    action->retain();
    // The entry exists before the action starts, and it may reallocate the list, which is why
    // update works by index and not by reference.
    entries_.push_back({target, action, false});
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    for (Entry& e : entries_) {
        if (!e.dead && e.action == action) {
            e.dead = true;
            e.action->stop();
        }
    }
    if (!updating_) collectDead();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    for (Entry& e : entries_) {
        if (!e.dead && e.target == target) {
            e.dead = true;
            e.action->stop();
        }
    }
    if (!updating_) collectDead();
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                  [&](const Entry& e) { return !e.dead && e.target == target; }));
}

void ActionManager::update(float dt) {
    const bool outer = !updating_;
    updating_ = true;
    // Fixing the count first leaves actions added by a step for the next update.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (entries_[i].dead) continue;
        // Steps may remove this very action (a CallFunc cleaning up its node): hold it meanwhile.
        Action* action = entries_[i].action;
        action->retain();
        action->step(dt);
        // An entry already dead was stopped by its removal, so it is not stopped again.
        if (!entries_[i].dead && action->isDone()) {
            entries_[i].dead = true;
            action->stop();
        }
        action->release();
    }
    // An update called from within a step leaves the erasing to the outermost one.
    if (outer) {
        updating_ = false;
        collectDead();
    }
}

void ActionManager::removeAllActions() {
    for (Entry& e : entries_) {
        if (!e.dead) {
            e.dead = true;
            e.action->stop();
        }
    }
    if (!updating_) collectDead();
}

void ActionManager::collectDead() {
    // Dead entries leave the list before their release, since a release can destroy an action and,
    // through Follow, a node that then removes its own actions here.
    std::vector<Entry> dead;
    auto it = std::stable_partition(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; });
    dead.assign(it, entries_.end());
    entries_.erase(it, entries_.end());
    for (Entry& e : dead) e.action->release();
}

}  // namespace engine
