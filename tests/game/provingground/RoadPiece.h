// SPDX-License-Identifier: MIT
#pragma once
// A straight piece of static road from a to b, 60 units deep, with the terrain pieces' material.

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"

inline void addRoadPiece(engine::Node* course, engine::Vec2 a, engine::Vec2 b) {
    using engine::Vec2;
    const Vec2 centre = (a + b) * 0.5f;
    const Vec2 points[4] = {a - centre, b - centre, Vec2(b.x, b.y - 60.f) - centre, Vec2(a.x, a.y - 60.f) - centre};
    engine::PhysicsBody* body = engine::PhysicsBody::create();
    body->addShape(engine::PhysicsShapePolygon::create(points, 4, engine::PhysicsMaterial{1.f, 0.f, 1.f}));
    body->setDynamic(false);
    body->setGroup(1);
    engine::Node* piece = engine::Node::create();
    piece->setPosition(centre);
    piece->setPhysicsBody(body);
    course->addChild(piece);
}
