// SPDX-License-Identifier: MIT
#pragma once
// The first screen: the brand picture for 2 s over the title, the play button (enabled once the
// brand is hidden) and the privacy-policy link. Enter plays once the button is enabled.

#include "engine/core/Layer.h"

#include <string>

namespace engine {
class Menu;
class MenuFocus;
class Ref;
class Scene;
class Sprite;
}

class Start : public engine::Layer {
public:
    // The privacy-policy web address, the build setting HAULIX_PRIVACY_PAGE_URL; when it is empty
    // the link opens the page that ships with the game (kPrivacyPolicyPage among the assets).
    static const char* const kPrivacyPolicyUrl;
    static const char* const kPrivacyPolicyPage;
    // What the link opens: the web address, else the shipped page as a file address; "" when
    // neither exists.
    static std::string privacyPolicyAddress();

    static engine::Scene* createScene();
    static Start* create();
    bool init() override;
    // Drawn for the design area: fitted into the visible part, its backdrop over all of it.
    void onVisibleRectChanged(const engine::Rect& visible) override;

    void play(engine::Ref* item);
    void openPrivacy(engine::Ref* item);
    virtual void hideBrand(float dt);

    engine::Size winSize;
    float contentScale = 1.f;
    engine::Sprite* brand = nullptr;
    engine::Sprite* backdrop = nullptr;
    engine::Menu* playMenu = nullptr;
    engine::MenuFocus* focus = nullptr;

protected:
    template <class T, class... Args>
    friend T* engine::createAutoreleased(Args&&... args);
    Start() = default;
};
