// SPDX-License-Identifier: MIT
#include "CoreFixture.h"

#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"

#include <string>
#include <vector>

using namespace engine;

namespace {
// A listener on its own node that records what it hears.
struct Probe {
    // Not an owning pointer: the parent keeps the node alive, so it must not be used once the node
    // has been removed and the frame has ended.
    Node* node = nullptr;
    EventListenerTouchOneByOne* listener = nullptr;
};

// The callbacks keep a reference to log, which must outlive any dispatch, but copy name and
// claims. The began callback returns claims, which decides whether this listener hears the rest of
// the touch.
Probe addProbe(Node* parent, int z, const std::string& name, std::vector<std::string>& log, bool claims,
               bool swallows) {
    Probe p;
    p.node = Node::create();
    parent->addChild(p.node, z);
    p.listener = EventListenerTouchOneByOne::create();
    p.listener->setSwallowTouches(swallows);
    p.listener->onTouchBegan = [&log, name, claims](Touch*, Event*) {
        log.push_back(name + " began");
        return claims;
    };
    p.listener->onTouchMoved = [&log, name](Touch*, Event*) { log.push_back(name + " moved"); };
    p.listener->onTouchEnded = [&log, name](Touch* t, Event*) {
        // Logs the x coordinate cut to a whole number, so tests can tell which position arrived
        // with the end.
        log.push_back(name + " ended " + std::to_string(static_cast<int>(t->getLocation().x)));
    };
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(p.listener, p.node);
    return p;
}

EventDispatcher& dispatcher() { return Director::getInstance().getEventDispatcher(); }
}  // namespace

using TouchTest = CoreFixture;

// Listeners are asked from the highest z down, and a group's children are visited at the group's
// own place. The child at z -1 in the group at z 1 therefore still comes before "back" at z 0.
TEST_F(TouchTest, FrontToBackInDrawOrderAndSwallowStops) {
    std::vector<std::string> log;
    Node* group = Node::create();
    scene->addChild(group, 1);
    addProbe(scene, 0, "back", log, true, true);
    addProbe(group, 0, "group child", log, false, false);
    addProbe(group, -1, "behind group", log, true, false);
    // Swallows but does not claim, so the touch goes on to the listeners behind it: swallowing
    // takes effect only together with a claim.
    addProbe(scene, 5, "front", log, false, true);
    dispatcher().touchBegan(0, {10, 10});
    dispatcher().touchEnded(0, {12, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"front began", "group child began", "behind group began", "back began",
                                             "behind group ended 12", "back ended 12"}));

    log.clear();
    // In front of the others, claiming and swallowing, so none of the earlier probes sees any part
    // of the second touch.
    addProbe(scene, 9, "swallower", log, true, true);
    dispatcher().touchBegan(1, {0, 0});
    dispatcher().touchMoved(1, {3, 0});
    dispatcher().touchEnded(1, {4, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"swallower began", "swallower moved", "swallower ended 4"}));
}

// The front listener hears the beginning but returns false, so the later events skip it and go to
// the one behind.
TEST_F(TouchTest, MovesAndEndGoOnlyToTheClaimer) {
    std::vector<std::string> log;
    addProbe(scene, 0, "claimer", log, true, true);
    addProbe(scene, 1, "declines", log, false, false);
    dispatcher().touchBegan(0, {5, 5});
    dispatcher().touchMoved(0, {6, 5});
    dispatcher().touchEnded(0, {7, 5});
    EXPECT_EQ(log, (std::vector<std::string>{"declines began", "claimer began", "claimer moved", "claimer ended 7"}));
}

TEST_F(TouchTest, ListenersOutsideTheRunningSceneHearNothingAndDieWithTheirNode) {
    std::vector<std::string> log;
    RefPtr<Node> loose(Node::create());
    addProbe(loose.get(), 0, "offstage", log, true, true);
    dispatcher().touchBegan(0, {1, 1});
    dispatcher().touchEnded(0, {1, 1});
    EXPECT_TRUE(log.empty());
    // Being offstage silences the listener but leaves it registered, so the count still includes
    // it until its node is destroyed.
    const std::size_t before = dispatcher().getListenerCount();
    loose.reset();
    stepFrames(1);
    EXPECT_EQ(dispatcher().getListenerCount(), before - 1);
}

TEST_F(TouchTest, PausedDirectorStillDispatches) {
    std::vector<std::string> log;
    addProbe(scene, 0, "button", log, true, true);
    // Pausing stops scheduled steps but not input, so a button can still respond while the game is
    // paused.
    Director::getInstance().pause();
    dispatcher().touchBegan(0, {1, 1});
    dispatcher().touchEnded(0, {2, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"button began", "button ended 2"}));
}

TEST_F(TouchTest, ClaimerRemovingItselfOnEndIsSafe) {
    std::vector<std::string> log;
    Probe p = addProbe(scene, 0, "button", log, true, true);
    // Replaces the probe's logging callback. The node pointer is copied into the capture, and the
    // node is removed while its own listener is being called.
    p.listener->onTouchEnded = [&, node = p.node](Touch*, Event*) {
        log.push_back("closing");
        node->removeFromParent();
    };
    dispatcher().touchBegan(0, {1, 1});
    dispatcher().touchEnded(0, {1, 1});
    stepFrames(1);
    // If the listener had outlived its node, this second touch would add another "button began" to
    // the log.
    dispatcher().touchBegan(0, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"button began", "closing"}));
}

TEST_F(TouchTest, KeysReachKeyboardListeners) {
    std::vector<int> pressed, released;
    auto* k = EventListenerKeyboard::create();
    k->onKeyPressed = [&](int code, Event*) { pressed.push_back(code); };
    k->onKeyReleased = [&](int code, Event*) { released.push_back(code); };
    // Bound to the running scene itself, so no extra node is needed for the listener to hear keys.
    dispatcher().addEventListenerWithSceneGraphPriority(k, scene);
    dispatcher().keyDown(100);
    dispatcher().keyUp(100);
    // The code arrives unchanged, and each callback hears only its own kind of event, once.
    EXPECT_EQ(pressed, std::vector<int>{100});
    EXPECT_EQ(released, std::vector<int>{100});
}
