// SPDX-License-Identifier: MIT
#pragma once
// Where nodes are on the screen, for the window-shape tests.

#include "engine/core/Node.h"

#include <string>

// A node's content rectangle in the scene's (design) units.
inline engine::Rect worldBox(const engine::Node* node) {
    const engine::Size s = node->getContentSize();
    return engine::transformRect(engine::Rect(0, 0, s.width, s.height), node->getNodeToWorldTransform());
}

// Neither the node nor any of its parents is hidden.
inline bool shown(const engine::Node* node) {
    for (const engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

inline std::string describe(const engine::Rect& r) {
    return "(" + std::to_string(r.getMinX()) + ", " + std::to_string(r.getMinY()) + ") - (" +
           std::to_string(r.getMaxX()) + ", " + std::to_string(r.getMaxY()) + ")";
}
