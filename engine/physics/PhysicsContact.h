// SPDX-License-Identifier: MIT
#pragma once
// Contact events. A listener hears the first touch of two shapes whose masks raise a contact (see
// PhysicsWorld.h); answering false cancels their collision until they separate.
//
// Inside onContactBegin the space is locked: masks, tags and velocities may change at once;
// adding or removing nodes, bodies, shapes or joints is deferred by the world to the step's end.

#include "engine/core/Ref.h"

#include <functional>

namespace engine {

class PhysicsShape;

class PhysicsContact {
public:
    PhysicsContact(PhysicsShape* a, PhysicsShape* b) : shapeA_(a), shapeB_(b) {}
    PhysicsShape* getShapeA() const { return shapeA_; }
    PhysicsShape* getShapeB() const { return shapeB_; }

private:
    PhysicsShape* shapeA_;
    PhysicsShape* shapeB_;
};

class EventListenerPhysicsContact : public Ref {
public:
    static EventListenerPhysicsContact* create();

    std::function<bool(PhysicsContact&)> onContactBegin;

protected:
    EventListenerPhysicsContact() = default;
};

}  // namespace engine
