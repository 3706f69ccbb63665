/*
 * Checks that resting bodies fall asleep, what wakes them and what triggers still report about
 * them meanwhile. Every test calls buildStack to get bodies that are known to sleep, then acts on
 * them or on their surroundings, steps the world and reads sleep states, positions or recorded
 * trigger calls. The stack holds plain pointers to components that live in the scene, so a test
 * that destroys a box must also take it out of the stack before the stack is looked at again.
 */
#include <functional>
#include <vector>

#include "physics_fixture.h"

namespace physics_test {
namespace {

// Not a gtest fixture but a plain struct, so a test can make a new one for each case of a loop.
struct Pile : PhysicsRig {
    std::vector<engine::Rigidbody*> stack;
    engine::GameObject* floor = nullptr;

    // A column of unit boxes on a static floor, left until it has come to rest and gone to sleep.
    void buildStack(int boxes) {
        floor = &object("Floor", {0.f, -0.5f, 0.f});
        collider<engine::BoxCollider>(*floor).size = glm::vec3(20.f, 1.f, 20.f);
        // Box i has its centre at 0.5 + i: box 0 spans 0 to 1 and box 1 starts at 1, so the boxes
        // begin just touching and have no drop to recover from.
        for (int i = 0; i < boxes; ++i) {
            engine::GameObject& box =
                object("Box" + std::to_string(i), {0.f, 0.5f + static_cast<float>(i), 0.f});
            collider<engine::BoxCollider>(box);
            stack.push_back(&body(box));
        }
        // Ends at the first step that finds the whole stack asleep; 400 steps is only the limit.
        for (int i = 0; i < 400 && !allAsleep(); ++i) steps(1);
        ASSERT_TRUE(allAsleep()) << "the stack never fell asleep";
    }
    // An empty stack counts as asleep, so the answer means something only once boxes have been
    // added.
    bool allAsleep() const {
        for (const engine::Rigidbody* rb : stack)
            if (!rb->isSleeping()) return false;
        return true;
    }
    int awake() const {
        int n = 0;
        for (const engine::Rigidbody* rb : stack) n += rb->isSleeping() ? 0 : 1;
        return n;
    }
};

TEST(SleepTest, ARestingStackSleepsAndStaysWhereItIs) {
    Pile p;
    p.buildStack(4);
    const auto& stack = p.stack;
    std::vector<glm::vec3> before;
    for (const engine::Rigidbody* rb : stack) before.push_back(rb->position());
    p.steps(100);
    EXPECT_TRUE(p.allAsleep());
    for (std::size_t i = 0; i < stack.size(); ++i) {
        // Compared exactly, without a tolerance: a sleeping body must not creep at all over the
        // 100 steps.
        EXPECT_EQ(stack[i]->position(), before[i]);
        EXPECT_EQ(stack[i]->velocity, glm::vec3(0.f));
    }
}

// Whatever the game does to one sleeping box wakes it at the next step.
TEST(SleepTest, ActingOnASleepingBodyWakesIt) {
    struct Case {
        const char* what;
        std::function<void(engine::Rigidbody&)> act;
    };
    const Case cases[] = {
        {"velocity written",
         [](engine::Rigidbody& rb) {
             rb.velocity = {0.f, 0.f, 0.5f};
         }},
        {"spin written",
         [](engine::Rigidbody& rb) {
             rb.angularVelocity = {0.f, 2.f, 0.f};
         }},
        {"force",
         [](engine::Rigidbody& rb) {
             rb.addForce({0.f, 0.f, 20.f}, engine::ForceMode::Force);
         }},
        {"impulse",
         [](engine::Rigidbody& rb) {
             rb.addForce({0.f, 1.f, 0.f}, engine::ForceMode::Impulse);
         }},
        {"explosion",
         [](engine::Rigidbody& rb) {
             // The centre is one unit to the side of the box, well within the radius of 3, so the
             // blast reaches it.
             rb.addExplosionForce(500.f, rb.position() + glm::vec3(1.f, 0.f, 0.f), 3.f);
         }},
        {"moved by code",
         [](engine::Rigidbody& rb) {
             rb.transform().setPosition(rb.position() + glm::vec3(0.f, 0.f, 0.25f));
         }},
        {"made kinematic", [](engine::Rigidbody& rb) { rb.isKinematic = true; }},
        {"gravity switched off", [](engine::Rigidbody& rb) { rb.useGravity = false; }},
        {"heavier", [](engine::Rigidbody& rb) { rb.mass = 5.f; }},
        {"collider resized",
         [](engine::Rigidbody& rb) { rb.getComponent<engine::BoxCollider>()->size.x = 2.f; }},
        {"woken by name", [](engine::Rigidbody& rb) { rb.wakeUp(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pile t;  // each case on its own stack
        t.buildStack(1);
        engine::Rigidbody& box = *t.stack[0];
        c.act(box);
        t.steps(1);
        EXPECT_FALSE(box.isSleeping());
    }
}

TEST(SleepTest, AProjectileHittingTheStackWakesIt) {
    Pile p;
    p.buildStack(4);
    // Level with the centre of box 2, at 0.5 + 2 = 2.5. The front of the ball starts at -6 + 0.3 =
    // -5.7 and the box's side is at -0.5, so it flies 5.2 units, about 0.26 seconds at speed 20.
    engine::GameObject& shot = p.object("Shot", {-6.f, 2.5f, 0.f});
    p.collider<engine::SphereCollider>(shot).radius = 0.3f;
    engine::Rigidbody& rb = p.body(shot, false, false);
    rb.mass = 5.f;
    rb.velocity = {20.f, 0.f, 0.f};
    const glm::vec3 hitBefore = p.stack[2]->position();
    p.steps(15);
    EXPECT_GE(p.awake(), 3);
    EXPECT_GT(p.stack[2]->position().x, hitBefore.x + 0.05f);  // knocked off the column
}

TEST(SleepTest, AnExplosionOnTheTopBoxWakesTheBoxesItFallsOnto) {
    Pile p;
    p.buildStack(4);
    // Pushed down and sideways into the box below it, which the top box alone was asleep on.
    p.stack[3]->addExplosionForce(3000.f, p.stack[3]->position() + glm::vec3(0.6f, 0.6f, 0.f), 3.f);
    p.steps(3);
    EXPECT_FALSE(p.stack[3]->isSleeping());
    EXPECT_FALSE(p.stack[2]->isSleeping());
}

// A neighbour set into the stack by code, a body or plain scenery, wakes what it pushes against.
TEST(SleepTest, ANeighbourMovedIntoTheStackWakesIt) {
    for (const bool withBody : {true, false}) {
        SCOPED_TRACE(withBody ? "kinematic neighbour" : "scenery neighbour");
        Pile t;
        t.buildStack(3);
        // Spans y from 0 to 3 and so faces all three boxes. Its near side is at 3 - 0.5 = 2.5, two
        // units clear of the column's side at 0.5.
        engine::GameObject& wall = t.object("Wall", {3.f, 1.5f, 0.f});
        t.collider<engine::BoxCollider>(wall).size = glm::vec3(1.f, 3.f, 3.f);
        if (withBody) t.body(wall, true);
        // Placing the wall must wake nothing by itself, or the count after the push would not show
        // that the push did it.
        t.steps(2);
        EXPECT_TRUE(t.allAsleep());
        // 50 moves of 0.05 bring the near side from 2.5 to 0. The gap of two units takes about 40
        // of them, and the rest push the boxes.
        for (int i = 0; i < 50; ++i) {  // its face ends half a box into the column
            wall.transform().setPosition(wall.transform().position() - glm::vec3(0.05f, 0.f, 0.f));
            t.steps(1);
        }
        EXPECT_EQ(t.awake(), 3);
        EXPECT_LT(t.stack[0]->position().x, -0.2f);  // pushed along
    }
}

// A castle losing a piece: what rested on it falls instead of hanging in the air.
TEST(SleepTest, RemovingTheBottomBoxWakesTheBoxesOnIt) {
    for (const bool wholeObject : {true, false}) {
        SCOPED_TRACE(wholeObject ? "object destroyed" : "collider disabled");
        Pile t;
        t.buildStack(3);
        const float restingY = t.stack[1]->position().y;
        if (wholeObject) {
            t.world.scene().destroyImmediate(t.stack[0]->gameObject());
            // The body went with its object, so its pointer must leave the stack before anything
            // reads it again.
            t.stack.erase(t.stack.begin());
        } else {
            t.stack[0]->getComponent<engine::BoxCollider>()->setEnabled(false);
        }
        t.steps(20);
        // The erase moved the former second box to index 0. With only the collider disabled, the
        // bottom body is still in the stack and the second stays at 1.
        engine::Rigidbody& second = *t.stack[wholeObject ? 0 : 1];
        EXPECT_FALSE(second.isSleeping());
        EXPECT_LT(second.position().y, restingY - 0.3f);
    }
}

TEST(SleepTest, ATriggerKeepsReportingASleepingBody) {
    Pile p;
    engine::GameObject& zone = p.object("Zone", {0.f, 1.f, 0.f});
    // Spans y from -1 to 3, which covers both boxes, as they reach from 0 to 2.
    p.collider<engine::BoxCollider>(zone, true).size = glm::vec3(4.f);
    Recorder& seen = p.recorder(zone);
    p.buildStack(2);
    // Drops the calls recorded while the stack settled, so the counts below cover just the next
    // five steps, one stay per box and step.
    seen.calls.clear();
    p.steps(5);
    EXPECT_EQ(seen.count("stay Box0"), 5);
    EXPECT_EQ(seen.count("stay Box1"), 5);
    EXPECT_EQ(seen.count("exit Box0") + seen.count("exit Box1"), 0);

    // Sleeping bodies still leave: one moved out by code is seen going.
    p.stack[1]->transform().setPosition({0.f, 10.f, 0.f});
    // Box 1 is now at y = 10, far above the zone's top at 3.
    p.steps(1);
    EXPECT_EQ(seen.count("exit Box1"), 1);
}

TEST(SleepTest, ABodyEnteringASleepingStacksTriggerAreaIsReported) {
    Pile p;
    p.buildStack(1);
    engine::GameObject& sensor = p.object("Sensor", p.stack[0]->position());
    sensor.transform().setParent(&p.stack[0]->transform());
    p.collider<engine::SphereCollider>(sensor, true).radius = 1.5f;
    Recorder& seen = p.recorder(sensor);
    // Hanging a trigger on the sleeping box must not wake it either.
    p.steps(2);
    EXPECT_TRUE(p.stack[0]->isSleeping());
    // Starts 4 units away, beyond the combined radii of 1.5 + 0.2 = 1.7. The later move to x = 1
    // brings it within them.
    engine::GameObject& visitor = p.object("Visitor", {4.f, 0.5f, 0.f});
    p.collider<engine::SphereCollider>(visitor, true).radius = 0.2f;
    p.steps(1);
    visitor.transform().setPosition({1.f, 0.5f, 0.f});
    p.steps(1);
    EXPECT_EQ(seen.count("enter Visitor"), 1);
    EXPECT_TRUE(p.stack[0]->isSleeping());  // a trigger pushes nothing, so nothing wakes
}

}  // namespace
}  // namespace physics_test
