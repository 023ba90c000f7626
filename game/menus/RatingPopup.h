// SPDX-License-Identifier: MIT
#pragma once
// Asks the player to rate the game: a message box with the host's localized message and three
// buttons (remind me later, no thanks, rate), each recording the answer and closing the popup.
// Layer tag 2.

#include "engine/core/Layer.h"

#include <functional>
#include <string>

namespace engine {
class Menu;
class Ref;
class Sprite;
class UserDefault;
}

class RatingPopup : public engine::Layer {
public:
    static constexpr int kTag = 2;
    using Action = std::function<void(engine::Ref*)>;

    static RatingPopup* addRatingPopup();
    // The host's text for `key`, or "".
    static std::string getLocalizedString(const std::string& key);

    bool init() override;
    // Fitted into the visible part of the window.
    void onVisibleRectChanged(const engine::Rect& visible) override;
    void createButtons(bool focused, const std::string& text, engine::Menu* menu, Action action);
    void remindMeLater(engine::Ref* item);
    void noThanks(engine::Ref* item);
    void rateGame(engine::Ref* item);

    engine::UserDefault* settings = nullptr;
    engine::Sprite* messageBox = nullptr;
    engine::Size winSize;
    float contentScale = 1.f;

protected:
    template <class T, class... Args>
    friend T* engine::createAutoreleased(Args&&... args);
    RatingPopup() = default;

private:
    // Removes the parent's first child with tag 2 (normally this popup).
    void removePopup();
};
