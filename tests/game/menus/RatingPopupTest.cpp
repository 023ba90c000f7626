// SPDX-License-Identifier: MIT
#include "support/GameFixture.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"
#include "game/menus/RatingPopup.h"
#include <SDL_keycode.h>
#include "game/shell/RecordingHost.h"

using namespace engine;

// Drives the rating popup through a recording host, the stored settings and real frame steps,
// checking what it shows, what each answer stores and when it goes away. The openPopup helper
// supplies the texts and puts a popup in a scene; the other helpers dig through its node tree to
// reach buttons and captions. Answers are given either by activating a menu item or by sending key
// events, and are then read back from the settings, the host's call log and the scene.
class RatingPopupTest : public GameFixture {
protected:
    RatingPopup* openPopup() {
        // The texts are registered before the popup is built, because the tests read captions
        // straight afterwards without stepping a frame.
        host().setString("msg_en", "Enjoying the ride? Rate us!");
        host().setString("rate_en", "Rate");
        host().setString("remindMeLater_en", "Later");
        host().setString("noThanks_en", "No, thanks");
        startScene();
        RatingPopup* popup = RatingPopup::addRatingPopup();
        scene()->addChild(popup, 2);
        return popup;
    }
    static Menu* menuOf(RatingPopup* popup) {
        for (Node* child : popup->getChildren())
            if (auto* menu = dynamic_cast<Menu*>(child)) return menu;
        return nullptr;
    }
    // The index follows the menu's child order: 0 is Later, 1 is No, thanks and 2 is Rate. The
    // popup must already hold a menu with more than i children, since neither the lookup nor the
    // cast is checked.
    static MenuItemSprite* button(RatingPopup* popup, int i) {
        return static_cast<MenuItemSprite*>(menuOf(popup)->getChildren()[i]);
    }
    // A button's text is a Label that is the first child of its image, so the cast holds only
    // while that child order is kept.
    static std::string caption(Node* sprite) { return static_cast<Label*>(sprite->getChildren().front())->getString(); }
};

TEST_F(RatingPopupTest, AsksTheHostForTheFourTextsInOrder) {
    host().setLanguageCode("en");
    RatingPopup* popup = openPopup();
    std::vector<std::string> keys;
    for (const auto& call : host().calls())
        if (call.name == "getLocalizedString") keys.push_back(call.argument);
    // Comparing whole vectors pins the order and also fails on a repeated or extra request.
    EXPECT_EQ(keys, (std::vector<std::string>{"msg_en", "rate_en", "remindMeLater_en", "noThanks_en"}));
    EXPECT_EQ(popup->getTag(), RatingPopup::kTag);
    bool messageShown = false;
    for (Node* child : popup->getChildren())
        if (auto* label = dynamic_cast<Label*>(child))
            messageShown = label->getString() == "Enjoying the ride? Rate us!";
    EXPECT_TRUE(messageShown);
}

TEST_F(RatingPopupTest, ButtonsRunLaterNoThanksRateAndOnlyRateIsFocused) {
    RatingPopup* popup = openPopup();
    ASSERT_EQ(menuOf(popup)->getChildrenCount(), 3u);
    const char* captions[] = {"Later", "No, thanks", "Rate"};
    const char* normals[] = {"btClicked.png", "btClicked.png", "btFocusedClicked.png"};
    const char* pressed[] = {"btNormal.png", "btNormal.png", "btFocused.png"};
    for (int i = 0; i < 3; ++i) {
        MenuItemSprite* item = button(popup, i);
        EXPECT_EQ(caption(item->getNormalImage()), captions[i]);
        // Compares texture identity, not pixels: the cache is expected to hand back the same
        // texture object for a file name it has already loaded.
        EXPECT_EQ(static_cast<Sprite*>(item->getNormalImage())->getTexture(),
                  TextureCache::getInstance().addImage(normals[i]));
        EXPECT_EQ(static_cast<Sprite*>(item->getSelectedImage())->getTexture(),
                  TextureCache::getInstance().addImage(pressed[i]));
        EXPECT_EQ(static_cast<Label*>(item->getSelectedImage()->getChildren().front())->getColor(), Color3B::RED);
    }
    EXPECT_LT(button(popup, 0)->getPositionX(), button(popup, 1)->getPositionX());
    EXPECT_LT(button(popup, 1)->getPositionX(), button(popup, 2)->getPositionX());
}

TEST_F(RatingPopupTest, EachButtonRecordsItsAnswerAndClosesThePopup) {
    struct Case {
        int button;
        const char* key;
        std::string value;
    };
    for (const Case& c :
         {Case{0, "sessionTime", "0"}, Case{1, "userDontWantToRate", "true"}, Case{2, "isRated", "true"}}) {
        // A non-zero start value makes the 0 written by Later a real change.
        settings().setIntegerForKey("sessionTime", 6);
        RatingPopup* popup = openPopup();
        std::vector<std::string> writes;
        bool hostCalledBeforeWrite = false;
        // Installed after the setup writes above, so the list holds only what the button press
        // stores. On each write it also notes whether the host had already been asked, which
        // proves that the answer is stored before the rating page is opened.
        settings().setObserver([&](UserDefault::Event, const std::string& key, const std::string& value) {
            writes.push_back(key + "=" + value);
            hostCalledBeforeWrite = host().count("rateGame") > 0;
        });
        button(popup, c.button)->activate();
        // The observer captures this iteration's locals by reference, so it has to go before they
        // do.
        settings().setObserver(nullptr);
        EXPECT_EQ(writes, std::vector<std::string>{std::string(c.key) + "=" + c.value}) << c.key;
        EXPECT_FALSE(hostCalledBeforeWrite);
        // The call log is not cleared between cases. Rate comes last, so the count is still 0 for
        // the first two and reaches 1 with the third.
        EXPECT_EQ(host().count("rateGame"), c.button == 2 ? 1 : 0);
        stepFrames(1);
        EXPECT_EQ(scene()->getChildByTag(RatingPopup::kTag), nullptr) << c.key;
    }
}

TEST_F(RatingPopupTest, MissingHostTextsLeaveEmptyCaptionsThatStillWork) {
    // Bypasses openPopup so that no text is registered with the host.
    startScene();
    RatingPopup* popup = RatingPopup::addRatingPopup();
    scene()->addChild(popup, 2);
    EXPECT_EQ(caption(button(popup, 0)->getNormalImage()), "");
    button(popup, 1)->activate();
    EXPECT_TRUE(settings().getBoolForKey("userDontWantToRate", false));
}

TEST_F(RatingPopupTest, ShakesOnceAndEndsWhereItStarted) {
    RatingPopup* popup = openPopup();
    // Six frames at 60 per second are 0.1 s, when the popup stands 0.05 * 480 = 24 units to the
    // right. By frame 36 it must be back at 0 with no action left running.
    stepFrames(6);
    EXPECT_NEAR(popup->getPositionX(), 0.05f * 480, 1e-3);
    stepFrames(30);
    EXPECT_NEAR(popup->getPositionX(), 0.f, 1e-3);
    EXPECT_EQ(popup->getNumberOfRunningActions(), 0u);
}

TEST_F(RatingPopupTest, KeysAnswerFromRateAndEscapeMeansLater) {
    auto& keys = Director::getInstance().getEventDispatcher();
    openPopup();
    // No arrow key is sent first, so Return answers with the button focused on opening, which is
    // Rate.
    keys.keyDown(SDLK_RETURN);
    EXPECT_TRUE(settings().getBoolForKey("isRated", false));
    EXPECT_EQ(host().count("rateGame"), 1);
    EXPECT_EQ(scene()->getChildByTag(RatingPopup::kTag), nullptr);

    settings().setIntegerForKey("sessionTime", 7);
    openPopup();
    keys.keyDown(SDLK_ESCAPE);
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(settings().getIntegerForKey("sessionTime", -1), 0);
    EXPECT_EQ(scene()->getChildByTag(RatingPopup::kTag), nullptr);

    openPopup();
    // One step left of Rate, from index 2 to index 1, is No, thanks.
    keys.keyDown(SDLK_LEFT);
    keys.keyDown(SDLK_SPACE);
    EXPECT_TRUE(settings().getBoolForKey("userDontWantToRate", false));
}
