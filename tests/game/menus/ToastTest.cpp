// SPDX-License-Identifier: MIT
#include "support/GameFixture.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuFocus.h"
#include "engine/ui/MenuItem.h"
#include "game/menus/Home.h"
#include "game/menus/RatingPopup.h"
#include "game/menus/Start.h"
#include "game/menus/Toast.h"
#include "game/shell/RecordingHost.h"

#include <functional>
#include <set>
#include <string>

using namespace engine;

// Checks the short notes that tell the player how handing a page to the browser went: their
// wording, their lifetime and their place on the screen that asked. The helpers start a screen
// from a clean director and look its note up by tag. The last test forces a host failure for each
// entry in a table of screens, triggers the request and inspects the note that results.
class ToastTest : public GameFixture {
protected:
    // Its first child; the scene is made after the reset, which drains the release pool.
    static Node* run(Scene* (*make)()) {
        Director::getInstance().reset();
        Scene* scene = make();
        Director::getInstance().runWithScene(scene);
        return scene->getChildren().empty() ? scene : scene->getChildren().front();
    }
    // Yields null both when nothing carries the tag and when the tagged node is not a Toast.
    static Toast* noteOn(Node* screen) { return dynamic_cast<Toast*>(findByTag(screen, Toast::kTag)); }
};

TEST_F(ToastTest, EveryFailureHasItsOwnNoteAndAShownPageNone) {
    EXPECT_STREQ(Toast::noteFor(HostBridge::Result::Shown), "");
    std::set<std::string> notes;
    for (auto r : {HostBridge::Result::Copied, HostBridge::Result::NoBrowser, HostBridge::Result::NoPage,
                   HostBridge::Result::NotCopied})
        notes.insert(Toast::noteFor(r));
    // A set drops duplicates, so a size of 4 proves that all four texts differ.
    EXPECT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes.count(""), 0u);
    EXPECT_EQ(notes.count("Copied"), 1u);

    startScene();
    EXPECT_EQ(Toast::report(scene(), HostBridge::Result::Shown), nullptr);
    EXPECT_EQ(noteOn(scene()), nullptr);
}

TEST_F(ToastTest, ANoteHoldsThenFadesAndGoesAndANewOneReplacesIt) {
    startScene();
    Toast::show(scene(), "first");
    Toast* note = Toast::show(scene(), "second");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(allWithTag(scene(), Toast::kTag).size(), 1u);
    EXPECT_EQ(noteOn(scene())->text(), "second");
    const int hold = static_cast<int>(Toast::kHoldSeconds * 60);
    const int fade = static_cast<int>(Toast::kFadeSeconds * 60);
    // Opacity is sampled one frame before the hold ends, then at hold + fade / 2, and presence
    // half a fade after the end.
    stepFrames(hold - 1);
    EXPECT_EQ(note->getOpacity(), 255);
    stepFrames(fade / 2 + 1);
    EXPECT_GT(note->getOpacity(), 0);
    EXPECT_LT(note->getOpacity(), 255);
    stepFrames(fade);
    // Looks the note up again instead of using the old pointer, which may dangle once the note has
    // left the scene.
    EXPECT_EQ(noteOn(scene()), nullptr);
}

// Each screen that hands the player to the browser says so when none could be started, on the
// screen itself and inside what the window shows.
TEST_F(ToastTest, AFailedOpenIsToldByTheScreenThatAskedForIt) {
    struct Case {
        const char* name;
        // The same name sets the forced result and counts the calls, so it must match the host's
        // recorded name exactly.
        const char* call;
        std::function<Node*()> press;  // the screen that must show the note
    };
    const Case cases[] = {
        {"home rate", "rateGame",
         [] {
             auto* home = static_cast<Home*>(run(&Home::createScene));
             // This case goes through the menu items themselves, while the others call the handler
             // directly.
             home->toggleItem->activate();
             static_cast<MenuItem*>(home->otherButtonsMenu->getChildren()[0])->activate();
             return home;
         }},
        {"home social page", "openFacebook",
         [] {
             auto* home = static_cast<Home*>(run(&Home::createScene));
             home->goFacebook(nullptr);
             return home;
         }},
        {"privacy link", "openUrl",
         [] {
             auto* start = static_cast<Start*>(run(&Start::createScene));
             start->openPrivacy(nullptr);
             return start;
         }},
        {"rating popup", "rateGame",
         [] {
             // The scene is still empty, so run returns the scene itself and the cast back is
             // valid. The note is expected on this level and not on the popup, which closes when
             // it is answered.
             auto* level = static_cast<Scene*>(run([] { return Scene::create(); }));
             RatingPopup* popup = RatingPopup::addRatingPopup();
             level->addChild(popup, 2);
             popup->rateGame(nullptr);
             return level;
         }},
    };
    for (const Case& c : cases) {
        // Two cases use rateGame, so without a fresh log the second would count 2 calls.
        host().clear();
        host().setResult(c.call, HostBridge::Result::NoBrowser);
        Node* screen = c.press();
        EXPECT_EQ(host().count(c.call), 1) << c.name;
        Toast* note = noteOn(screen);
        ASSERT_NE(note, nullptr) << c.name;
        EXPECT_EQ(note->getParent(), screen) << c.name;
        EXPECT_EQ(note->text(), "No web browser could be started") << c.name;
        const Rect box = MenuFocus::worldBox(note);
        const Rect visible = Director::getInstance().getVisibleRect();
        // Two opposite corners are enough, because both rectangles are axis-aligned.
        EXPECT_TRUE(visible.containsPoint(box.origin) && visible.containsPoint({box.getMaxX(), box.getMaxY()}))
            << c.name;
        host().setResult(c.call, HostBridge::Result::Shown);
    }
}
