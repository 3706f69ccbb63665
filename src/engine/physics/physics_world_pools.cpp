// Bullet objects are made once and reused; colliders are attached to them and taken off them.

#include <memory>
#include <vector>

#include "engine/physics/bullet.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

namespace {
// How far beyond the box of something that leaves or moves resting bodies are woken.
constexpr float kWakeSlop = 0.05f;

// Wakes the bodies whose boxes meet a region: what rested on or against something that went away.
struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() >= 0 && o->getUserIndex2() == kBodyObject) o->activate(true);
        return true;
    }
};
}  // namespace

void PhysicsWorldImpl::freeBodyObjects(BodySlot& b) {
    if (b.body) {
        park(b.body);
        freeBodies_.push_back(b.body);
        b.body = nullptr;
    }
    if (b.compound) {
        while (b.compound->getNumChildShapes() > 0)
            b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
        freeCompounds_.push_back(b.compound);
        b.compound = nullptr;
    }
    b.inWorld = false;
    b.children.clear();
}

btCollisionObject* PhysicsWorldImpl::takeObject() {
    if (!freeObjects_.empty()) {
        btCollisionObject* o = freeObjects_.back();
        freeObjects_.pop_back();
        return o;
    }
    objectPool_.push_back(std::make_unique<btCollisionObject>());
    btCollisionObject* o = objectPool_.back().get();
    o->setUserPointer(this);
    o->setCollisionShape(parkedShape_.get());
    o->setUserIndex(-1);
    world_->addCollisionObject(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    return o;
}

btRigidBody* PhysicsWorldImpl::takeBody() {
    if (!freeBodies_.empty()) {
        btRigidBody* body = freeBodies_.back();
        freeBodies_.pop_back();
        return body;
    }
    // Added with a mass so that Bullet files it among the moving bodies for good.
    btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, parkedShape_.get());
    bodyPool_.push_back(std::make_unique<btRigidBody>(info));
    btRigidBody* body = bodyPool_.back().get();
    body->setUserPointer(this);
    body->setUserIndex(-1);
    body->setFlags(BT_DISABLE_WORLD_GRAVITY);
    world_->addRigidBody(body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    return body;
}

void PhysicsWorldImpl::park(btCollisionObject* o) {
    if (o->getUserIndex() >= 0 &&
        !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
        wakeAround(o);
    broadphase_->getOverlappingPairCache()->removeOverlappingPairsContainingProxy(
        o->getBroadphaseHandle(), dispatcher_.get());
    o->setUserIndex(-1);  // the filter and the queries pass over it
    o->setCollisionShape(parkedShape_.get());
    changed(o);
    if (btRigidBody* body = btRigidBody::upcast(o)) {
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->clearForces();
        body->setGravity(btVector3(0, 0, 0));
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    // Each spare gets its own spot, so spares do not pile onto one another in the broadphase.
    const float spot = 1e6f + 4.f * static_cast<float>(parkedCount_++ % 100000);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(spot, 1e6f, 1e6f)));
    o->setInterpolationWorldTransform(o->getWorldTransform());
    world_->updateSingleAabb(o);
    o->forceActivationState(ISLAND_SLEEPING);
}

// After an object's shape, kind or filter data changed in place: its old pairs go, and its box is
// moved away and back, since Bullet's broadphase looks for new pairs only when a box moves.
void PhysicsWorldImpl::refresh(btCollisionObject* o) {
    changed(o);
    btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    broadphase_->getOverlappingPairCache()->removeOverlappingPairsContainingProxy(
        proxy, dispatcher_.get());
    const btVector3 away(-1e6f, -1e6f, -1e6f);
    broadphase_->setAabb(proxy, away, away + btVector3(1, 1, 1), dispatcher_.get());
    // A body starts awake and may fall asleep; scenery sleeps for good, as Bullet keeps it, so
    // that bodies resting on it cost nothing. Scenery boxes are refreshed by sync when it moves.
    if (btRigidBody::upcast(o))
        o->activate(true);
    else
        o->forceActivationState(ISLAND_SLEEPING);
    world_->updateSingleAabb(o);
}

void PhysicsWorldImpl::wakeAround(const btCollisionObject* o) {
    const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    const btVector3 slop(kWakeSlop, kWakeSlop, kWakeSlop);
    Waker waker;
    broadphase_->aabbTest(proxy->m_aabbMin - slop, proxy->m_aabbMax + slop, waker);
}

void PhysicsWorldImpl::detach(ColliderSlot& c) {
    switch (c.role) {
        case Role::None:
            break;
        case Role::Standalone:
            park(c.object);
            freeObjects_.push_back(c.object);
            c.object = nullptr;
            break;
        case Role::Grouped:
            leaveGroup(c);
            break;
        case Role::Child: {
            BodySlot& b = bodies_[static_cast<std::size_t>(c.owner)];
            if (b.body && b.inWorld) wakeAround(b.body);
            const int self = static_cast<int>(&c - colliders_.data());
            std::erase(b.children, self);
            b.rebuild = true;
            break;
        }
    }
    // The body's compound may still point at the shape until it is rebuilt in the next sync.
    if (c.shape) releaseLater_.push_back(c.desc);
    c.shape = nullptr;
    c.role = Role::None;
}

void PhysicsWorldImpl::attach(int index, const glm::vec3& pos, const glm::quat& rot) {
    ColliderSlot& c = colliders_[static_cast<std::size_t>(index)];
    c.pos = pos;
    c.rot = rot;
    if (c.role == Role::Standalone) {
        btCollisionObject* o = takeObject();
        o->setCollisionShape(c.shape);
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                             btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        o->setWorldTransform(bt::toBt(pos, rot));
        o->setInterpolationWorldTransform(o->getWorldTransform());
        o->setUserIndex(index);
        o->setUserIndex2(kColliderObject);
        c.object = o;
        refresh(o);
    } else if (c.role == Role::Child) {
        BodySlot& b = bodies_[static_cast<std::size_t>(c.owner)];
        b.children.push_back(index);
        b.rebuild = true;
    } else if (c.role == Role::Grouped) {
        joinGroup(index);
    }
}

}  // namespace engine
