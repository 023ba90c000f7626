// SPDX-License-Identifier: MIT
#pragma once
// Runs the actions of every node, one fixed frame at a time. Owned by the director. Targets are
// not retained: a node removes its actions when it is cleaned up or destroyed.

#include <cstddef>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ~ActionManager();
    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(const Node* target);
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    // One fixed frame. Actions added during it start stepping next frame.
    void update(float dt);
    void removeAllActions();

private:
    struct Entry {
        Node* target;
        Action* action;  // retained
        bool dead;
    };
    void collectDead();
    std::vector<Entry> entries_;
    bool updating_ = false;
};

}  // namespace engine
