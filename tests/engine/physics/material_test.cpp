/*
 * Measures in small simulated scenes how the materials of two touching colliders act together.
 * Each case builds its own rig, sets friction or bounciness on the colliders, steps the simulation
 * and compares the body's velocity with a value worked out by hand. Nothing carries over from one
 * case to the next.
 */
#include <string>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using Combine = engine::PhysicsMaterialCombine;

// A box shoved along the floor at 4 m/s: how far it slides in one second shows the friction the
// two surfaces act with.
TEST(MaterialTest, FrictionOfTheTwoSurfacesCombinesByTheStrongerMode) {
    struct Case {
        const char* what;
        float box, floor;
        Combine boxMode, floorMode;
        float friction;  // what the pair should act with
    };
    // The values are chosen so that the wrong mode shows. For 0.5 and 0.6, multiply gives 0.3,
    // while minimum would give 0.5 and average 0.55.
    const Case cases[] = {
        {"defaults average", 0.6f, 0.6f, Combine::Average, Combine::Average, 0.6f},
        {"average of two", 0.1f, 0.3f, Combine::Average, Combine::Average, 0.2f},
        {"minimum beats average", 0.f, 0.6f, Combine::Minimum, Combine::Average, 0.f},
        {"multiply beats minimum", 0.5f, 0.6f, Combine::Minimum, Combine::Multiply, 0.3f},
        {"maximum beats all", 0.1f, 0.3f, Combine::Multiply, Combine::Maximum, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsRig rig;
        engine::GameObject& floor = rig.object("Floor", {0.f, -0.5f, 0.f});
        auto& floorBox = rig.collider<engine::BoxCollider>(floor);
        floorBox.size = glm::vec3(100.f, 1.f, 100.f);
        floorBox.material.friction = c.floor;
        floorBox.material.frictionCombine = c.floorMode;
        engine::GameObject& box = rig.object("Box", {0.f, 0.5f, 0.f});
        auto& boxShape = rig.collider<engine::BoxCollider>(box);
        boxShape.material.friction = c.box;
        boxShape.material.frictionCombine = c.boxMode;
        engine::Rigidbody& rb = rig.body(box);
        rb.constraints = engine::RigidbodyConstraints::FreezeRotation;  // slides, never tips
        // Lets the box settle on the floor before the shove, so friction acts from the start of
        // the measured second.
        rig.steps(5);
        rb.velocity = {4.f, 0.f, 0.f};
        rig.steps(50);
        // Sliding friction takes mu * g off the speed each second, until the box stops.
        const float expected = std::max(4.f - c.friction * 9.81f, 0.f);
        // With friction 0.2 the speed left is 4 - 1.962 = 2.038; with 0.6 the loss would be 5.886,
        // so the box has stopped and 0 is expected.
        EXPECT_NEAR(rb.velocity.x, expected, 0.05f);
    }
}

TEST(MaterialTest, BouncinessGivesBackTheImpactSpeed) {
    for (const float bounciness : {0.f, 0.5f, 1.f}) {
        SCOPED_TRACE("bounciness " + std::to_string(bounciness));
        PhysicsRig rig;
        engine::GameObject& floor = rig.object("Floor", {0.f, -0.5f, 0.f});
        auto& floorBox = rig.collider<engine::BoxCollider>(floor);
        floorBox.size = glm::vec3(10.f, 1.f, 10.f);
        engine::GameObject& ball = rig.object("Ball", {0.f, 3.f, 0.f});
        auto& sphere = rig.collider<engine::SphereCollider>(ball);
        sphere.radius = 0.25f;
        sphere.material.bounciness = bounciness;
        // Maximum keeps a lower bounciness on the floor from pulling the result below the ball's
        // value.
        sphere.material.bounceCombine = Combine::Maximum;
        engine::Rigidbody& rb = rig.body(ball);
        float impact = 0.f, rebound = 0.f;
        for (int i = 0; i < 60 && rebound <= 0.f; ++i) {
            const float before = rb.velocity.y;
            rig.steps(1);
            // Gravity can only make a falling ball's velocity.y more negative, so a gain of over 1
            // m/s in one step marks the landing, and the velocity before that step is the impact
            // speed.
            if (before < 0.f && rb.velocity.y > before + 1.f) {
                impact = -before;
                rebound = std::max(rb.velocity.y, 0.f);
                // A landing without rebound leaves the loop condition true, so the loop has to be
                // ended here.
                if (rebound == 0.f) break;
            }
        }
        // Impact stays 0 if no landing was seen; without this check, 0 would then match 0 below
        // and pass.
        ASSERT_GT(impact, 5.f);
        EXPECT_NEAR(rebound, bounciness * impact, 0.15f * impact + 0.2f);
    }
}

}  // namespace
}  // namespace physics_test
