// SPDX-License-Identifier: MIT
#include "CoreFixture.h"

#include "engine/core/Layer.h"
#include "engine/core/Node.h"
#include "engine/physics/PhysicsBody.h"

#include <string>
#include <vector>

using namespace engine;

namespace {
// Compares within a small absolute tolerance, because rotated points go through sine and cosine
// and need not land on exact floats.
void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}
void expectRect(Rect a, Rect b) {
    EXPECT_NEAR(a.getMinX(), b.getMinX(), 1e-3f);
    EXPECT_NEAR(a.getMinY(), b.getMinY(), 1e-3f);
    EXPECT_NEAR(a.size.width, b.size.width, 1e-3f);
    EXPECT_NEAR(a.size.height, b.size.height, 1e-3f);
}
// The returned node has no parent yet. A caller that needs it beyond the current frame must add it
// to a parent or hold a reference.
Node* box(float w, float h, Vec2 anchor, Vec2 pos) {
    Node* n = Node::create();
    n->setContentSize({w, h});
    n->setAnchorPoint(anchor);
    n->setPosition(pos);
    return n;
}
}  // namespace

using NodeTest = CoreFixture;

// Each case places a 20 x 10 box at (100, 200) and expects its upright bounds in the parent's
// space. With a centre anchor the left edge is 100 - 0.5 * 20 = 90 and the bottom is 200 - 0.5 *
// 10 = 195. A quarter turn swaps width and height, and a negative scale must still give a positive
// size.
TEST_F(NodeTest, BoundingBoxFollowsAnchorRotationAndMirroring) {
    struct Case {
        const char* what;
        Vec2 anchor;
        float rotation, sx, sy;
        bool ignoreAnchor;
        Rect expected;
    };
    const Case cases[] = {
        {"centre anchor", {0.5f, 0.5f}, 0, 1, 1, false, {90, 195, 20, 10}},
        {"corner anchor", {0, 0}, 0, 1, 1, false, {100, 200, 20, 10}},
        {"90 clockwise about the centre", {0.5f, 0.5f}, 90, 1, 1, false, {95, 190, 10, 20}},
        {"90 clockwise about the corner: the box swings below", {0, 0}, 90, 1, 1, false, {100, 180, 10, 20}},
        {"mirrored about a corner anchor", {0, 0}, 0, -1, 1, false, {80, 200, 20, 10}},
        {"double size, flipped vertically", {0.5f, 0.5f}, 0, 2, -2, false, {80, 190, 40, 20}},
        {"ignored anchor: position is the origin", {0.5f, 0.5f}, 0, 1, 1, true, {100, 200, 20, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* n = box(20, 10, c.anchor, {100, 200});
        n->setRotation(c.rotation);
        n->setScaleX(c.sx);
        n->setScaleY(c.sy);
        // With the anchor ignored, the lower left corner lands on (100, 200) itself instead of
        // half a size away at (90, 195).
        n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        expectRect(n->getBoundingBox(), c.expected);
    }
}

// The parent turns by 30 degrees (0.5236 radians) and doubles lengths, so its local (10, 0) lies
// 20 units from (50, 20), at about (67.3, 10).
TEST_F(NodeTest, WorldAndNodeSpaceAreInverse) {
    Node* parent = box(100, 100, {0, 0}, {50, 20});
    parent->setRotation(30);
    parent->setScale(2);
    Node* child = box(10, 10, {0.5f, 0.5f}, {10, 5});
    child->setRotation(-45);
    parent->addChild(child);
    scene->addChild(parent);

    // Clockwise rotation: the parent's +x axis tilts downwards.
    expectNear(parent->convertToWorldSpace({10, 0}), {50 + 20 * std::cos(0.5236f), 20 - 20 * std::sin(0.5236f)});
    // The round trip crosses the transforms of both child and parent, so getting (3, 7) back
    // depends on undoing them in the right order.
    const Vec2 world = child->convertToWorldSpace({3, 7});
    expectNear(child->convertToNodeSpace(world), {3, 7});
    // The child's anchor sits at its position in the parent.
    expectNear(child->convertToWorldSpace({5, 5}), parent->convertToWorldSpace({10, 5}));
}

TEST_F(NodeTest, EqualZKeepsInsertionOrderAndTagsFindTheFirst) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    parent->addChild(a, 1, 7);
    parent->addChild(b, 0, 7);
    parent->addChild(c, 1);
    // This node also has tag 7 and sorts to the front of the list, so a tag search in draw order
    // would return it instead of a.
    parent->addChild(d, -1, 7);
    // Children are sorted by z, here -1, 0, 1, 1, and a precedes c because it was added first.
    const std::vector<Node*> expected = {d, b, a, c};
    EXPECT_EQ(parent->getChildren(), expected);
    // First in insertion order, not in draw order.
    EXPECT_EQ(parent->getChildByTag(7), a);
    EXPECT_EQ(parent->getChildByTag(99), nullptr);
    EXPECT_EQ(Node::create()->getTag(), Node::INVALID_TAG);

    // Re-ordering puts a node last among its new z peers.
    a->setLocalZOrder(0);
    // The list looks the same as before, but a now has z 0 and follows b, which was already there.
    const std::vector<Node*> reordered = {d, b, a, c};
    EXPECT_EQ(parent->getChildren(), reordered);
    b->setLocalZOrder(1);
    // Now b joins c at z 1 and goes behind it, although b was added to the parent earlier.
    const std::vector<Node*> again = {d, a, c, b};
    EXPECT_EQ(parent->getChildren(), again);
}

TEST_F(NodeTest, NodeMayRemoveItsOwnLayerFromItsCallback) {
    Layer* layer = Layer::create();
    Node* button = Node::create();
    layer->addChild(button);
    scene->addChild(layer);
    bool ranAfterRemoval = false;
    // Nothing in the test holds an extra reference to the layer or the button, so the callback
    // relies on removal not destroying them at once.
    button->schedule(
        [&, button, layer](float) {
            layer->removeFromParent();
            // Still alive until the end of the frame.
            ranAfterRemoval = button->getParent() == layer && !layer->isRunning();
            button->unschedule("press");
        },
        "press");
    stepFrames(1);
    // The flag starts false, so this also fails if the callback never ran.
    EXPECT_TRUE(ranAfterRemoval);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(NodeTest, RemovalWithCleanupStopsStepsAndActionsOfDescendants) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    int steps = 0;
    child->schedule([&](float) { ++steps; }, "count");
    stepFrames(2);
    EXPECT_EQ(steps, 2);

    // Keeps the parent, and through it the child, alive after removal. The count then stops
    // because of the cleanup and not because the child was destroyed, and the child can still be
    // queried below.
    RefPtr<Node> keep(parent);
    parent->removeFromParentAndCleanup(true);
    stepFrames(3);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(child->isScheduled("count"));
}

TEST_F(NodeTest, RemovalWithoutCleanupKeepsSteps) {
    RefPtr<Node> node(Node::create());
    scene->addChild(node.get());
    int steps = 0;
    node->schedule([&](float) { ++steps; }, "count");
    // Removal comes before the first frame, so both counted steps happen while the node is outside
    // the scene.
    node->removeFromParentAndCleanup(false);
    stepFrames(2);
    EXPECT_EQ(steps, 2);
}

TEST_F(NodeTest, EnterAndExitFollowTheRunningScene) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    EXPECT_FALSE(child->isRunning());
    scene->addChild(parent);
    // The scene is already running, so adding the parent makes its whole subtree enter at once,
    // without a frame in between.
    EXPECT_TRUE(child->isRunning());
    EXPECT_EQ(child->getScene(), scene);
    RefPtr<Node> keep(parent);
    parent->removeFromParent();
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(child->getScene(), nullptr);
}

TEST_F(NodeTest, RemovedNodeIsDestroyedAtTheEndOfTheFrame) {
    struct Probe : Node {
        // The destructor writes through this pointer without a check, so it must be set before the
        // node can be destroyed.
        bool* destroyed = nullptr;
        ~Probe() override { *destroyed = true; }
    };
    bool destroyed = false;
    auto* p = new Probe();
    p->destroyed = &destroyed;
    scene->addChild(p);
    p->release();  // the scene's reference is the only one left
    p->removeFromParent();
    // Removal gives up the scene's reference, yet the node must outlast the call. This is what
    // lets a callback remove the node it belongs to.
    EXPECT_FALSE(destroyed);
    stepFrames(1);
    EXPECT_TRUE(destroyed);
}

namespace {
// Records the hooks a node calls; never joins a real world.
class HookRecorder : public PhysicsBody {
public:
    std::vector<std::string> calls;
    // None of these overrides calls the base class, so adding to the log is their whole effect.
    void attachToNode(Node*) override { calls.push_back("attach"); }
    void detachFromNode() override { calls.push_back("detach"); }
    void onNodeEnter() override { calls.push_back("enter"); }
    void onNodeExit() override { calls.push_back("exit"); }
    void onNodeTransformChanged() override { calls.push_back("moved"); }
};
}  // namespace

TEST_F(NodeTest, PhysicsBodyHearsTheNodesLifeButNotItsOwnSteps) {
    RefPtr<HookRecorder> body(new HookRecorder());
    body->release();  // the RefPtr holds the only reference
    RefPtr<Node> node(Node::create());
    node->setPhysicsBody(body.get());
    scene->addChild(node.get());
    node->setPosition(10, 20);
    node->setRotation(30);
    // Writes the body's own result back to the node. It must not report "moved", or the body would
    // be told of a change it made itself.
    node->setPositionAndRotationFromPhysics({11, 21}, 31);
    EXPECT_EQ(node->getPosition(), Vec2(11, 21));
    EXPECT_FLOAT_EQ(node->getRotation(), 31.f);
    node->setScale(2);
    node->removeFromParent();
    node.reset();
    stepFrames(1);
    // The three "moved" entries come from setPosition, setRotation and setScale. "detach" follows
    // "exit" because the body stays attached until the node itself is destroyed.
    EXPECT_EQ(body->calls, (std::vector<std::string>{"attach", "enter", "moved", "moved", "moved", "exit", "detach"}));
}
