// SPDX-License-Identifier: MIT
// The world's filter rule: which pairs raise a contact and which collide.
#include "PhysicsFixture.h"

#include <string>

namespace physics_test {
namespace {

// Checks which pairs of bodies raise a contact and which push each other apart, two separate
// decisions. A contact needs each side's category to share a bit with the other's contactTest,
// whatever the groups. Collision follows the sign when both groups are equal and nonzero;
// otherwise each category must meet the other's collision mask. The table cases drop a box onto a
// floor and read the result from the listener's count and the final height. Later tests cover what
// can override or disturb that: the listener's answer, a joint, a removed owner and changes made
// during a callback.
struct Filter {
    std::uint32_t category, collision, contactTest;
    int group;
};

// Expected results for one pair. In ground_wheel the wheel's category 2 misses the ground's
// contactTest 1, so there is no contact, but equal group 1 makes them collide. In
// groupZero_masksRefuse the contact bits meet both ways while category 1 misses collision mask 2,
// so a contact is raised without a collision.
struct FilterCase {
    const char* name;
    Filter a, b;
    bool contact, collide;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FilterCase. Failures then show the case name instead of raw bytes.
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

constexpr std::uint32_t ALL = 0xFFFFFFFFu;

// The game's bodies (all group 1) from its pair table, then the group and mask rule itself.
const FilterCase kCases[] = {
    {"ground_ground", {1, 5, 1, 1}, {1, 1, 1, 1}, true, true},
    {"ground_wheel", {1, 5, 1, 1}, {2, 1, 10, 1}, false, true},
    {"ground_armedCharge", {1, 5, 1, 1}, {7, 1, 11, 1}, true, true},
    {"ground_setOffCharge", {1, 5, 1, 1}, {4, 1, 11, 1}, false, true},
    {"ground_switch", {1, 5, 1, 1}, {3, 1, 11, 1}, true, true},
    {"ground_switchPressed8", {1, 5, 1, 1}, {8, 1, 11, 1}, false, true},
    {"ground_switchPressed4", {1, 5, 1, 1}, {4, 1, 11, 1}, false, true},
    {"ground_lostLoad", {1, 5, 1, 1}, {1, 1, 0, 1}, false, true},
    {"wheel_wheel", {2, 1, 10, 1}, {2, 1, 10, 1}, true, true},
    {"wheel_armedCharge", {2, 1, 10, 1}, {7, 1, 11, 1}, true, true},
    {"wheel_setOffCharge", {2, 1, 10, 1}, {4, 1, 11, 1}, false, true},
    {"wheel_switch", {2, 1, 10, 1}, {3, 1, 11, 1}, true, true},
    {"wheel_switchPressed8", {2, 1, 10, 1}, {8, 1, 11, 1}, true, true},
    {"wheel_switchPressed4", {2, 1, 10, 1}, {4, 1, 11, 1}, false, true},
    {"wheel_lostLoad", {2, 1, 10, 1}, {1, 1, 0, 1}, false, true},
    {"chassisOnOwnWheel", {1, 16, 0, 1}, {2, 1, 10, 1}, false, true},
    {"defaults_collideWithoutContact", {ALL, ALL, 0, 0}, {ALL, ALL, 0, 0}, false, true},
    {"samePositiveGroup_ignoresMasks", {1, 0, 1, 3}, {1, 0, 1, 3}, true, true},
    {"sameNegativeGroup_neverCollides", {1, ALL, 1, -2}, {1, ALL, 1, -2}, true, false},
    {"groupZero_masksRefuse", {1, 2, 1, 0}, {1, 1, 1, 0}, true, false},
    {"groupZero_masksAgree", {1, 1, 0, 0}, {1, 1, 0, 0}, false, true},
    {"groupsDiffer_masksRefuse", {1, 1, 0, 1}, {2, 2, 0, 2}, false, false},
    {"groupsDiffer_masksAgree", {1, 2, 0, 1}, {2, 1, 0, 2}, false, true},
    {"contactNeedsBothDirections", {1, ALL, 2, 0}, {2, ALL, 0, 0}, false, true},
};

class FilterRule : public PhysicsFixture, public ::testing::WithParamInterface<FilterCase> {};

// Sets all four values so that none of a body's defaults leaks into a case. The setters write to
// every shape on the body, so call this after the shapes are added.
void apply(PhysicsBody* body, const Filter& f) {
    body->setCategoryBitmask(f.category);
    body->setCollisionBitmask(f.collision);
    body->setContactTestBitmask(f.contactTest);
    body->setGroup(f.group);
}

TEST_P(FilterRule, ContactAndCollisionFollowMasksAndGroups) {
    const FilterCase& c = GetParam();
    Node* ground = floor();
    apply(ground->getPhysicsBody(), c.a);
    Node* falling = place(box({10, 10}), {0, 5.5f});
    apply(falling->getPhysicsBody(), c.b);

    int contacts = 0;
    auto* listener = EventListenerPhysicsContact::create();
    listener->onContactBegin = [&](PhysicsContact& contact) {
        Node* a = contact.getShapeA()->getBody()->getNode();
        Node* b = contact.getShapeB()->getBody()->getNode();
        // The order of the two shapes in a contact is not relied on, so either arrangement passes.
        EXPECT_TRUE((a == ground && b == falling) || (a == falling && b == ground));
        ++contacts;
        // Answering true leaves the outcome to the masks and groups; false would cancel the
        // collision and hide what the case measures.
        return true;
    };
    world->addContactListener(listener, layer.get());

    steps(60);
    // Tests for at least one contact, not an exact count, since a box that bounces may begin
    // touching again.
    EXPECT_EQ(contacts > 0, c.contact);
    // A box that collides settles with its centre at 5, half its height. One that passes through
    // falls about 51 units in a second, to around -45.
    if (c.collide)
        EXPECT_NEAR(falling->getPositionY(), 5.f, 0.5f);
    else
        EXPECT_LT(falling->getPositionY(), -20.f);
}

// The generated test names come from the table, so each name must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Pairs, FilterRule, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class Contacts : public PhysicsFixture {};

TEST_F(Contacts, ListenerAnsweringFalseCancelsTheCollision) {
    floor()->getPhysicsBody()->setContactTestBitmask(1);
    Node* falling = place(box({10, 10}), {0, 5.5f});
    falling->getPhysicsBody()->setContactTestBitmask(1);
    auto* listener = EventListenerPhysicsContact::create();
    // Masks and groups are at their defaults, which would make the pair collide, so only this
    // answer can let the box through.
    listener->onContactBegin = [](PhysicsContact&) { return false; };
    world->addContactListener(listener, layer.get());
    steps(60);
    EXPECT_LT(falling->getPositionY(), -20.f);
}

TEST_F(Contacts, JointWithCollisionDisabledKeepsBodiesApartWithoutContact) {
    Node* ground = floor();
    Node* falling = place(box({10, 10}), {0, 5.5f});
    ground->getPhysicsBody()->setContactTestBitmask(1);
    falling->getPhysicsBody()->setContactTestBitmask(1);  // same group 0, all masks: would collide
    // The 0 to 1000 range leaves the joint slack over a fall of about 51 units, so it never holds
    // the box up. Any effect on the pair comes from switching its collision off.
    auto* loose =
        PhysicsJointLimit::create(ground->getPhysicsBody(), falling->getPhysicsBody(), Vec2(), Vec2(), 0.f, 1000.f);
    loose->setCollisionEnable(false);
    world->addJoint(loose);
    int contacts = 0;
    auto* listener = EventListenerPhysicsContact::create();
    listener->onContactBegin = [&](PhysicsContact&) { return ++contacts, true; };
    world->addContactListener(listener, layer.get());
    steps(60);
    // Contact masks match on both sides, so a count of zero shows that the joint suppresses the
    // callback as well as the collision.
    EXPECT_EQ(contacts, 0);
    EXPECT_LT(falling->getPositionY(), -20.f);
}

TEST_F(Contacts, ListenerIsDroppedWithItsOwner) {
    floor()->getPhysicsBody()->setContactTestBitmask(1);
    Node* falling = place(box({10, 10}), {0, 5.5f});
    falling->getPhysicsBody()->setContactTestBitmask(1);
    RefPtr<Node> owner(Node::create());
    layer->addChild(owner.get());
    int calls = 0;
    // A local reference keeps the listener alive after its owner goes, so its count can be read at
    // the end.
    RefPtr<EventListenerPhysicsContact> listener(EventListenerPhysicsContact::create());
    listener->onContactBegin = [&](PhysicsContact&) { return ++calls, true; };
    world->addContactListener(listener.get(), owner.get());

    layer->removeChild(owner.get());
    owner.reset();
    // Draining releases references still waiting in the pool. Without it the owner could outlive
    // the reset, and the final count could include more than the local reference.
    AutoreleasePool::drain();
    steps(60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(listener->getReferenceCount(), 1) << "the world still holds the listener";
}

TEST_F(Contacts, ChangesInsideTheHandlerAreSafe) {
    Node* ground = floor();
    ground->getPhysicsBody()->setContactTestBitmask(1);
    Node* a = place(box({10, 10}), {0, 5.5f});
    Node* b = place(box({10, 10}), {40, 5.5f});
    Node* c = place(ball(5), {80, 5.5f});
    // The three bodies stand 40 units apart and are about 10 wide, so each can touch only the
    // ground, which is why three calls are expected.
    for (Node* n : {a, b, c}) n->getPhysicsBody()->setContactTestBitmask(1);
    auto* gear = PhysicsJointGear::create(a->getPhysicsBody(), b->getPhysicsBody(), 0.f, 1.f);
    world->addJoint(gear);
    // Confirms the joint works before the steps, so finding it inactive afterwards proves the
    // handler removed it.
    ASSERT_TRUE(gear->isActive());

    int calls = 0;
    auto* listener = EventListenerPhysicsContact::create();
    listener->onContactBegin = [&](PhysicsContact& contact) {
        ++calls;
        PhysicsBody* other = contact.getShapeA()->getBody() == ground->getPhysicsBody()
                                 ? contact.getShapeB()->getBody()
                                 : contact.getShapeA()->getBody();
        // With contactTest at 0 the pair no longer matches in both directions, so a bounce cannot
        // raise a second contact for this body.
        other->setContactTestBitmask(0);
        other->getNode()->setTag(11);
        world->removeJoint(gear);
        // The repeat is deliberate: removing a joint that is already gone must do nothing, and
        // later contacts repeat both calls again.
        world->removeJoint(gear);
        if (other->getNode() == c) {
            // Takes the body out of the world in the middle of a step, then changes its type and
            // shapes, so the step must cope with a body that leaves while its contact is being
            // handled.
            c->removeFromParent();
            other->setDynamic(false);
            other->addShape(PhysicsShapeCircle::create(2.f));
        }
        return true;
    };
    world->addContactListener(listener, layer.get());
    steps(60);
    EXPECT_EQ(calls, 3) << "each body raises one contact, then its mask is cleared";
    EXPECT_FALSE(gear->isActive());
    EXPECT_TRUE(world->getJoints().empty());
    EXPECT_EQ(a->getTag(), 11);
    EXPECT_EQ(c->getParent(), nullptr);
    EXPECT_EQ(c->getPhysicsBody()->getWorld(), nullptr);
    // Clearing the contact mask stops callbacks only; the collision mask is untouched, so the box
    // still rests on the floor.
    EXPECT_NEAR(b->getPositionY(), 5.f, 0.5f);
}

}  // namespace
}  // namespace physics_test
