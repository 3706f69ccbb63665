#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace physics_test {

// Writes every contact call it receives as "enter Other", "stay Other", "exit Other",
// "hit Other" (collision enter) and "part Other" (collision exit).
class Recorder : public engine::Component {
  public:
    std::vector<std::string> calls;
    std::vector<engine::ContactPoint> lastContacts;
    engine::Rigidbody* lastBody = nullptr;
    glm::vec3 lastRelativeVelocity{0.f};

    void onTriggerEnter(engine::Collider& o) override {
        calls.push_back("enter " + o.gameObject().name);
    }
    void onTriggerStay(engine::Collider& o) override {
        calls.push_back("stay " + o.gameObject().name);
    }
    void onTriggerExit(engine::Collider& o) override {
        calls.push_back("exit " + o.gameObject().name);
    }
    void onCollisionEnter(engine::Collision& c) override {
        calls.push_back("hit " + c.gameObject().name);
        lastContacts.assign(c.contacts().begin(), c.contacts().end());
        lastBody = c.rigidbody();
        lastRelativeVelocity = c.relativeVelocity;
    }
    void onCollisionExit(engine::Collision& c) override {
        calls.push_back("part " + c.gameObject().name);
    }

    int count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call ? 1 : 0;
        return n;
    }
    // The calls since the last take, with runs of the same stay folded into one.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        for (auto& c : calls)
            if (out.empty() || out.back() != c || c.rfind("stay ", 0) != 0) out.push_back(c);
        calls.clear();
        return out;
    }
};

// A world of its own with helpers to fill it, for tests that need several in turn.
struct PhysicsRig {
    engine::World world;

    engine::GameObject& object(const std::string& name, const glm::vec3& position = glm::vec3(0.f),
                               engine::Transform* parent = nullptr) {
        engine::GameObject& o = world.scene().createObject(name, parent);
        o.transform().setPosition(position);
        return o;
    }
    template <class C>
    C& collider(engine::GameObject& o, bool trigger = false) {
        C& c = o.addComponent<C>();
        c.isTrigger = trigger;
        return c;
    }
    engine::Rigidbody& body(engine::GameObject& o, bool kinematic = false, bool gravity = true) {
        engine::Rigidbody& rb = o.addComponent<engine::Rigidbody>();
        rb.isKinematic = kinematic;
        rb.useGravity = gravity;
        return rb;
    }
    Recorder& recorder(engine::GameObject& o) { return o.addComponent<Recorder>(); }

    // Runs frames of one fixed step each (the first frame of a world runs at time 0, without one).
    void steps(int n) {
        if (world.clock().frameCount < 0) world.frame(0.02f);
        for (int i = 0; i < n; ++i) world.frame(0.02f);
    }
};

class PhysicsTest : public ::testing::Test, public PhysicsRig {};

}  // namespace physics_test
