#pragma once
// The first screen: the brand picture for 2 s over the title, the play button (enabled once the
// brand is hidden) and the privacy-policy link.

#include "engine/core/Layer.h"

namespace engine {
class Menu;
class Ref;
class Scene;
class Sprite;
}

class Start : public engine::Layer {
public:
    // The privacy-policy page opened by the link.
    // The build setting HAULIX_PRIVACY_URL.
    static const char* const kPrivacyPolicyUrl;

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

protected:
    template <class T, class... Args>
    friend T* engine::createAutoreleased(Args&&... args);
    Start() = default;
};
