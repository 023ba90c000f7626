// SPDX-License-Identifier: MIT
#include "engine/core/Geometry.h"

#include <gtest/gtest.h>

using engine::AffineTransform;
using engine::Rect;
using engine::Vec2;

namespace {
// Checks affine transforms and rectangles against results worked out by hand, comparing points
// through expectNear with a tolerance of 1e-4 because rotations go through rounded trigonometry.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}
}  // namespace

TEST(AffineTransform, ComposesRightToLeft) {
    const auto t = AffineTransform::translation(10, 0) * AffineTransform::scaling(2, 3);
    // The right-hand factor acts first: (1, 1) scales to (2, 3), then moves to (12, 3). Swapped,
    // it moves to (11, 1), then scales to (22, 3).
    expectNear(t.apply({1, 1}), {12, 3});
    const auto u = AffineTransform::scaling(2, 3) * AffineTransform::translation(10, 0);
    expectNear(u.apply({1, 1}), {22, 3});
}

TEST(AffineTransform, RotationIsCounterClockwiseAndInverts) {
    const auto r = AffineTransform::rotationCCW(90);
    expectNear(r.apply({1, 0}), {0, 1});
    const auto t = AffineTransform::translation(5, -2) * r * AffineTransform::scaling(-1, 2);
    expectNear(t.inverse().apply(t.apply({3, 4})), {3, 4});
}

TEST(AffineTransform, SingularInverseFallsBackToIdentity) {
    const auto zero = AffineTransform::scaling(0, 1);
    // Scaling x by 0 loses information, so no true inverse exists.
    expectNear(zero.inverse().apply({7, 8}), {7, 8});
}

TEST(TransformRect, GivesAxisAlignedBoxOfRotatedRect) {
    const Rect box = engine::transformRect({0, 0, 2, 1}, AffineTransform::rotationCCW(90));
    // The corner (2, 1) turns to (-1, 2) and (2, 0) to (0, 2), which gives x from -1 to 0 and y
    // from 0 to 2.
    EXPECT_NEAR(box.getMinX(), -1, 1e-4f);
    EXPECT_NEAR(box.getMaxX(), 0, 1e-4f);
    EXPECT_NEAR(box.getMinY(), 0, 1e-4f);
    EXPECT_NEAR(box.getMaxY(), 2, 1e-4f);
}

TEST(Rect, ContainsItsEdgesButNotBeyond) {
    const Rect r(0, 0, 10, 5);
    EXPECT_TRUE(r.containsPoint({10, 5}));
    EXPECT_TRUE(r.containsPoint({0, 0}));
    EXPECT_FALSE(r.containsPoint({10.01f, 2}));
    EXPECT_FALSE(r.containsPoint({5, -0.01f}));
}
