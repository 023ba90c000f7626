// SPDX-License-Identifier: MIT
#pragma once
// A question laid over a screen before something that cannot be taken back (a delete, leaving
// with unsaved changes): the screen dimmed and deaf to touches, a box with the question, and a
// button per answer. The last answer is the careful one: the focus starts on it and the back keys
// give it.

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
}

struct Answer {
    const char* caption;  // shown as it is: translated by the caller
    std::function<void()> action;
};

// The board, added to `screen` (a layer drawn for the design area); its answers remove it first.
engine::Node* askQuestion(engine::Node* screen, const std::string& question, const std::string& detail,
                          std::vector<Answer> answers);
