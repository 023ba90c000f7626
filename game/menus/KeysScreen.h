// SPDX-License-Identifier: MIT
#pragma once
// The controls screen: the keys and controller buttons of accelerate, brake and pause, each a
// button; pressing one waits for the key or button to put there (Esc or a tap elsewhere cancels).
// A key another action already has is swapped with this one's. Reset puts the shipped ones back.
// Laid over the running scene (the home screen, a paused level) and taken off again by Back.

#include "engine/core/Layer.h"
#include "game/input/InputMap.h"
#include "game/shapes/AssetList.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Label;
class Menu;
class Node;
class MenuFocus;
class MenuItem;
class Sprite;
}

class KeysScreen : public engine::Layer {
public:
    static constexpr int kTag = 31;
    // Above every screen it may cover.
    static constexpr int kZOrder = 100;
    static void listFiles(AssetList& out);
    // Lays the screen over the running scene; `closed` runs once it is taken off.
    static KeysScreen* open(std::function<void()> closed = nullptr);

    bool init() override;
    void onVisibleRectChanged(const engine::Rect& visible) override;

    // The slot now waiting for its key or button, if any.
    std::optional<input::Slot> waitingSlot() const { return waiting_; }
    // The button of `slot`, for a pointer or a test.
    engine::MenuItem* slotItem(const input::Slot& slot) const;
    engine::MenuItem* resetItem() const { return resetItem_; }
    engine::MenuItem* backItem() const { return backItem_; }
    const std::string& statusText() const;
    void close();

protected:
    template <class T, class... Args>
    friend T* engine::createAutoreleased(Args&&... args);
    KeysScreen() = default;

private:
    void buildSlots();
    void startWaiting(const input::Slot& slot);
    void stopWaiting(const std::string& status);
    // True when the key was taken (the screen waits for one).
    bool takeKey(int code);
    void reset();
    void refreshFocus();
    void setStatus(const std::string& text);

    engine::Node* shade_ = nullptr;
    engine::Sprite* background_ = nullptr;
    engine::Menu* slotsMenu_ = nullptr;
    engine::Menu* bottomMenu_ = nullptr;
    engine::MenuFocus* focus_ = nullptr;
    engine::Label* status_ = nullptr;
    engine::MenuItem* resetItem_ = nullptr;
    engine::MenuItem* backItem_ = nullptr;
    std::vector<input::Slot> slots_;  // in the order of slotsMenu_'s items
    std::optional<input::Slot> waiting_;
    std::function<void()> closed_;
};
