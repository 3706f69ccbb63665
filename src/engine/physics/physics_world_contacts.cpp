// What a step found touching, turned into trigger and collision calls to game code.

#include <algorithm>

#include "engine/core/fault.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/bullet.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {
// Every component of an object that has `hook` and has been set up and is not gone, in order; the
// list may grow while we walk it (a callback adding a component), so it is walked by index.
template <class F>
void forEachComponent(GameObject& object, std::uint8_t hook, F&& f) {
    if ((object.contactHooks() & hook) == 0) return;
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        if ((c->contactHooks() & hook) == 0 || !c->life().awoken || c->life().destroyed) continue;
        f(*c);
    }
}

std::uint8_t triggerHook(ContactTracker::Kind kind) {
    switch (kind) {
        case ContactTracker::Kind::Enter:
            return ContactHooks::TriggerEnter;
        case ContactTracker::Kind::Stay:
            return ContactHooks::TriggerStay;
        case ContactTracker::Kind::Exit:
            return ContactHooks::TriggerExit;
    }
    return ContactHooks::All;
}
}  // namespace

bool PhysicsWorldImpl::combineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* a,
                                        int, int indexA, const btCollisionObjectWrapper* b, int,
                                        int indexB) {
    const btCollisionObject* oa = a->getCollisionObject();
    const btCollisionObject* ob = b->getCollisionObject();
    const auto* world = static_cast<const PhysicsWorldImpl*>(oa->getUserPointer());
    if (!world || world != ob->getUserPointer()) return false;
    const int sa = world->slotOf(oa, indexA);
    const int sb = world->slotOf(ob, indexB);
    if (sa < 0 || sb < 0) return false;
    const PhysicsMaterial& ma = world->colliders_[static_cast<std::size_t>(sa)].collider->material;
    const PhysicsMaterial& mb = world->colliders_[static_cast<std::size_t>(sb)].collider->material;
    // A typo in a level must not make contacts speed things up.
    point.m_combinedFriction = std::max(PhysicsMaterial::combinedFriction(ma, mb), 0.f);
    point.m_combinedRestitution = std::clamp(PhysicsMaterial::combinedBounciness(ma, mb), 0.f, 1.f);
    return true;
}

void PhysicsWorldImpl::collectContacts() {
    tracker_.beginStep();
    for (const TriggerHit& h : triggerHits_) {
        const int s0 = slotOf(h.a, h.childA);
        const int s1 = slotOf(h.b, h.childB);
        if (s0 >= 0 && s1 >= 0 && s0 != s1)
            tracker_.add(static_cast<std::uint32_t>(s0), static_cast<std::uint32_t>(s1), true);
    }
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const btManifoldPoint& fp = m->getContactPoint(0);
        const int s0 = slotOf(m->getBody0(), fp.m_index0);
        const int s1 = slotOf(m->getBody1(), fp.m_index1);
        if (s0 < 0 || s1 < 0 || s0 == s1) continue;
        ContactTracker::addSource(
            tracker_.add(static_cast<std::uint32_t>(s0), static_cast<std::uint32_t>(s1), false), i);
    }
    tracker_.endStep();
}

void PhysicsWorldImpl::readContacts(const Touch& touch, EnterContacts& out) const {
    for (std::uint8_t k = 0; k < touch.sourceCount; ++k) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(touch.sources[k]);
        const btManifoldPoint& fp = m->getContactPoint(0);
        // Bullet's normal points from body 1 towards body 0; ours towards the pair's a.
        const bool flipped = slotOf(m->getBody0(), fp.m_index0) != static_cast<int>(touch.a);
        if (k == 0) {
            auto velocity = [&](const btCollisionObject* o) {
                const btRigidBody* body = btRigidBody::upcast(o);
                if (!body) return glm::vec3(0.f);
                const glm::vec3 arm =
                    bt::toGlm(fp.getPositionWorldOnA() - body->getCenterOfMassPosition());
                const BodySlot& b = bodies_[static_cast<std::size_t>(body->getUserIndex())];
                if (b.kinematic)
                    return bt::toGlm(body->getLinearVelocity()) +
                           glm::cross(bt::toGlm(body->getAngularVelocity()), arm);
                return b.velocityIn + glm::cross(b.spinIn, arm);
            };
            const glm::vec3 rel = velocity(m->getBody1()) - velocity(m->getBody0());
            out.relativeVelocity = flipped ? -rel : rel;
        }
        for (int i = 0; i < m->getNumContacts() && out.count < Collision::kMaxContacts; ++i) {
            const btManifoldPoint& mp = m->getContactPoint(i);
            const glm::vec3 normal = bt::toGlm(mp.m_normalWorldOnB);
            out.points[out.count++] = ContactPoint{
                bt::toGlm((mp.getPositionWorldOnA() + mp.getPositionWorldOnB()) * 0.5f),
                flipped ? -normal : normal, mp.getDistance()};
        }
    }
}

// ---- calls into game code

bool PhysicsWorldImpl::hears(const Collider& self, const Rigidbody* selfBody, std::uint8_t hook) {
    const std::uint8_t hooks =
        self.gameObject().contactHooks() | (selfBody ? selfBody->gameObject().contactHooks() : 0);
    return (hooks & hook) != 0;
}

template <class F>
void PhysicsWorldImpl::forEachReceiver(Collider& self, Rigidbody* selfBody, std::uint8_t hook,
                                       F&& f) {
    GameObject& object = self.gameObject();
    forEachComponent(object, hook, f);
    if (selfBody && &selfBody->gameObject() != &object)
        forEachComponent(selfBody->gameObject(), hook, f);
}

void PhysicsWorldImpl::sendTrigger(ContactTracker::Kind kind, Collider& self, Rigidbody* selfBody,
                                   Collider& other) {
    forEachReceiver(self, selfBody, triggerHook(kind), [&](Component& c) {
        switch (kind) {
            case ContactTracker::Kind::Enter:
                guarded(&c, "onTriggerEnter", [&] { c.onTriggerEnter(other); });
                break;
            case ContactTracker::Kind::Stay:
                guarded(&c, "onTriggerStay", [&] { c.onTriggerStay(other); });
                break;
            case ContactTracker::Kind::Exit:
                guarded(&c, "onTriggerExit", [&] { c.onTriggerExit(other); });
                break;
        }
    });
}

void PhysicsWorldImpl::sendCollision(bool enter, Collider& self, Rigidbody* selfBody,
                                     Collision& collision) {
    const std::uint8_t hook = enter ? ContactHooks::CollisionEnter : ContactHooks::CollisionExit;
    forEachReceiver(self, selfBody, hook, [&](Component& c) {
        if (enter)
            guarded(&c, "onCollisionEnter", [&] { c.onCollisionEnter(collision); });
        else
            guarded(&c, "onCollisionExit", [&] { c.onCollisionExit(collision); });
    });
}

void PhysicsWorldImpl::dispatch() {
    // The tracker's events stay as they are until the next step; what the calls may change (who
    // is in the world, which body a collider has, the manifolds) is taken first.
    const std::vector<ContactTracker::Event>& events = tracker_.events();
    pending_.clear();
    enterContacts_.clear();
    Scene& scene = owner_.scene();
    const std::uint64_t componentsAdded = scene.componentsAdded();
    for (const ContactTracker::Event& e : events) {
        const ColliderSlot& a = colliders_[e.touch.a];
        const ColliderSlot& b = colliders_[e.touch.b];
        Pending& p =
            pending_.emplace_back(Pending{a.generation, b.generation, a.collider, b.collider,
                                          bodyOfSlot(static_cast<int>(e.touch.a)),
                                          bodyOfSlot(static_cast<int>(e.touch.b)), -1, false});
        if (!e.touch.trigger && e.kind == ContactTracker::Kind::Enter) {
            p.contacts = static_cast<int>(enterContacts_.size());
            readContacts(e.touch, enterContacts_.emplace_back());
        }
        if (e.kind == ContactTracker::Kind::Stay)
            p.unheard = !hears(*p.a, p.bodyA, ContactHooks::TriggerStay) &&
                        !hears(*p.b, p.bodyB, ContactHooks::TriggerStay);
    }
    if (silent_) return;
    // The calls are a pass of the scene: what they destroy goes when it ends (the frame's physics
    // stage is one already), so every collider and body taken above outlives them.
    Scene::Pass pass(scene);
    // Enter and stay need both colliders still in the world (a callback may have disabled one,
    // which already told the other): a collider leaving bumps its slot's generation. An exit goes
    // to both.
    auto stillIn = [this](const ContactTracker::Event& e, const Pending& p) {
        return colliders_[e.touch.a].generation == p.genA &&
               colliders_[e.touch.b].generation == p.genB && colliders_[e.touch.a].collider &&
               colliders_[e.touch.b].collider;
    };
    for (std::size_t i = 0; i < events.size(); ++i) {
        const ContactTracker::Event& e = events[i];
        const Pending& p = pending_[i];
        // Most ongoing overlaps have no stay hook on either side (a pickup at rest in a castle's
        // volume): nobody could hear the call unless a call before gave one of them a component.
        if (p.unheard && scene.componentsAdded() == componentsAdded) continue;
        const bool exit = e.kind == ContactTracker::Kind::Exit;
        auto both = [&] { return exit || stillIn(e, p); };
        if (!both()) continue;
        if (e.kind == ContactTracker::Kind::Enter) tracker_.markAnnounced(e.touch.key());
        if (e.touch.trigger) {
            sendTrigger(e.kind, *p.a, p.bodyA, *p.b);
            if (both()) sendTrigger(e.kind, *p.b, p.bodyB, *p.a);
            continue;
        }
        Collision toA(*p.b, p.bodyB);
        Collision toB(*p.a, p.bodyA);
        if (p.contacts >= 0) {
            const EnterContacts& contacts = enterContacts_[static_cast<std::size_t>(p.contacts)];
            toA.relativeVelocity = contacts.relativeVelocity;
            toB.relativeVelocity = -contacts.relativeVelocity;
            for (std::uint8_t k = 0; k < contacts.count; ++k) {
                ContactPoint c = contacts.points[k];
                toA.addContact(c);
                c.normal = -c.normal;
                toB.addContact(c);
            }
        }
        sendCollision(!exit, *p.a, p.bodyA, toA);
        if (both()) sendCollision(!exit, *p.b, p.bodyB, toB);
    }
}

void PhysicsWorldImpl::sendFarewells() {
    sendingFarewells_ = true;
    for (std::size_t i = 0; i < farewells_.size(); ++i) {
        const Farewell f = farewells_[i];  // a copy: the list grows when a callback removes more
        if (!f.survivor || !f.gone) continue;
        if (f.trigger) {
            sendTrigger(ContactTracker::Kind::Exit, *f.survivor.get(), f.survivorBody.get(),
                        *f.gone.get());
        } else {
            Collision c(*f.gone.get(), f.goneBody.get());
            sendCollision(false, *f.survivor.get(), f.survivorBody.get(), c);
        }
    }
    farewells_.clear();
    sendingFarewells_ = false;
}

}  // namespace engine
