#include "engine/physics/convex_overlap.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/bullet.h"

namespace {

// What the trigger test must answer for any pair: the cores' distance by Bullet's GJK, started
// along the line between the shapes, against the two margins. Also how far that is from the
// boundary, where rounding may go either way.
struct Truth {
    bool touching;
    btScalar fromBoundary;
};
Truth byGjk(const btConvexShape* a, const btTransform& ta, const btConvexShape* b,
            const btTransform& tb) {
    btGjkEpaSolver2::sResults r;
    const btVector3 between = tb.getOrigin() - ta.getOrigin();
    const btVector3 guess = between.fuzzyZero() ? btVector3(1, 0, 0) : between;
    if (!btGjkEpaSolver2::Distance(a, ta, b, tb, guess, r)) return {true, 1};
    const btScalar reach = a->getMargin() + b->getMargin();
    return {r.distance <= reach, std::abs(r.distance - reach)};
}

struct NamedShape {
    std::string name;
    std::unique_ptr<btConvexShape> shape;
};

std::vector<NamedShape> shapes() {
    std::vector<NamedShape> out;
    auto add = [&](std::string name, btConvexShape* shape) {
        out.push_back({std::move(name), std::unique_ptr<btConvexShape>(shape)});
    };
    add("sphere", new btSphereShape(0.25f));
    add("box", new btBoxShape(btVector3(1.f, 0.5f, 2.f)));
    auto* rod = new btBoxShape(btVector3(1.f, 0.05f, 0.05f));
    rod->setMargin(0.01f);
    add("thin rod", rod);
    add("capsule along y", new btCapsuleShape(0.5f, 2.f));
    add("capsule along z", new btCapsuleShapeZ(0.3f, 1.f));
    auto* hull = new btConvexHullShape();
    for (const btVector3& p : {btVector3(0, 0, 0), btVector3(1.5f, 0, 0), btVector3(0, 1, 0),
                               btVector3(0, 0, 0.8f), btVector3(0.4f, 0.4f, -0.3f)})
        hull->addPoint(p, false);
    hull->recalcLocalAabb();
    hull->setMargin(0.01f);
    add("hull", hull);
    return out;
}

btTransform randomPose(std::mt19937& random, float reach) {
    std::uniform_real_distribution<float> unit(-1.f, 1.f);
    btQuaternion q(unit(random), unit(random), unit(random), unit(random));
    if (q.length2() < 1e-6f) q = btQuaternion::getIdentity();
    return btTransform(q.normalized(), btVector3(unit(random), unit(random), unit(random)) * reach);
}

// Every pair of shapes, turned and placed at random around one another: the shortcuts taken for
// some shapes give the answer of the general test, both when they touch and when they do not.
TEST(ConvexOverlapTest, AgreesWithTheCoresDistanceForEveryPairOfShapes) {
    const std::vector<NamedShape> all = shapes();
    std::mt19937 random(12345);
    for (const NamedShape& a : all)
        for (const NamedShape& b : all) {
            SCOPED_TRACE(a.name + " against " + b.name);
            // Within reach of each other about as often as not.
            btVector3 centre;
            btScalar radiusA, radiusB;
            a.shape->getBoundingSphere(centre, radiusA);
            b.shape->getBoundingSphere(centre, radiusB);
            int touching = 0, apart = 0;
            for (int i = 0; i < 3000; ++i) {
                const btTransform ta = randomPose(random, 0.2f * radiusA);
                const btTransform tb = randomPose(random, 0.7f * (radiusA + radiusB));
                const Truth truth = byGjk(a.shape.get(), ta, b.shape.get(), tb);
                if (truth.fromBoundary < 1e-3f) continue;
                (truth.touching ? touching : apart) += 1;
                ASSERT_EQ(engine::convexOverlap(a.shape.get(), ta, b.shape.get(), tb),
                          truth.touching)
                    << "placing " << i;
            }
            // The placements must have tried both answers for the comparison to mean anything.
            EXPECT_GT(touching, 50);
            EXPECT_GT(apart, 50);
        }
}

}  // namespace
