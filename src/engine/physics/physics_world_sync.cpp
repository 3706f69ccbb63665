// Brings Bullet up to date with the components before a step or a query, and the components with
// the bodies Bullet moved after a step.

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/bullet.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {
// A collider on a child object is placed within its body by comparing world poses, which carry
// rounding noise while the body moves; below this the child has not moved.
constexpr float kChildPoseTolerance = 1e-5f;
constexpr float kMinMass = 1e-4f;
// A body slower than this, turning slower than this, for Bullet's deactivation time (2 s) falls
// asleep with its island. Low enough that a slowly walked character or a settling stack keeps
// moving.
constexpr float kSleepSpeed = 0.1f;
constexpr float kSleepSpin = 0.1f;

bool nearlyEqual(const glm::vec3& a, const glm::vec3& b) {
    if (a == b) return true;  // what stood still: most colliders, every step
    const glm::vec3 d = glm::abs(a - b);
    return std::max({d.x, d.y, d.z}) <=
           kChildPoseTolerance * (1.f + std::max({std::abs(a.x), std::abs(a.y), std::abs(a.z)}));
}
bool nearlyEqual(const glm::quat& a, const glm::quat& b) {
    return a == b || std::abs(glm::dot(a, b)) >= 1.f - kChildPoseTolerance;
}

bool frozen(RigidbodyConstraints set, RigidbodyConstraints flag) { return (set & flag) == flag; }

constexpr RigidbodyConstraints kFreezePosition[3] = {RigidbodyConstraints::FreezePositionX,
                                                     RigidbodyConstraints::FreezePositionY,
                                                     RigidbodyConstraints::FreezePositionZ};
constexpr RigidbodyConstraints kFreezeRotation[3] = {RigidbodyConstraints::FreezeRotationX,
                                                     RigidbodyConstraints::FreezeRotationY,
                                                     RigidbodyConstraints::FreezeRotationZ};

glm::vec3 freeAxes(RigidbodyConstraints set, const RigidbodyConstraints (&flags)[3]) {
    return {frozen(set, flags[0]) ? 0.f : 1.f, frozen(set, flags[1]) ? 0.f : 1.f,
            frozen(set, flags[2]) ? 0.f : 1.f};
}
}  // namespace

int PhysicsWorldImpl::ownerOf(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        if (const int body = findBody(&t->gameObject()); body >= 0) return body;
    return -1;
}

void PhysicsWorldImpl::syncForQuery() {
    if (!structureChanged_ && syncedFrame_ == owner_.clock().frameCount &&
        syncedStep_ == stepCount_)
        return;
    sync(false, 0.f);
}

void PhysicsWorldImpl::sync(bool stepping, float dt) {
    // Bodies first: where they are and what kind they are decides how their colliders attach.
    for (BodySlot& b : bodies_) {
        if (!b.rb) continue;
        Rigidbody& r = *b.rb;
        b.swept = false;
        if (stepping) {
            if (r.movePosition_) {
                r.transform().setPosition(*r.movePosition_);
                r.movePosition_.reset();
                b.swept = true;
            }
            if (r.moveRotation_) {
                r.transform().setRotation(*r.moveRotation_);
                r.moveRotation_.reset();
                b.swept = true;
            }
        }
        const int layer = r.gameObject().layer;
        if (layer != b.layer || r.isKinematic != b.kinematic || refilter_) {
            b.layer = layer;
            b.kinematic = r.isKinematic;
            b.rebuild = true;
        }
    }
    for (std::size_t i = 0; i < colliders_.size(); ++i)
        if (colliders_[i].collider) syncCollider(static_cast<int>(i), stepping);
    syncGroups();
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        BodySlot& b = bodies_[i];
        if (!b.rb) continue;
        if (b.rebuild) rebuildBody(static_cast<int>(i));
        pushBody(b, stepping, dt);
    }
    for (const ShapeDesc& d : releaseLater_) shapes_.release(d);
    releaseLater_.clear();
    refilter_ = false;
    structureChanged_ = false;
    syncedFrame_ = owner_.clock().frameCount;
    syncedStep_ = stepCount_;
}

void PhysicsWorldImpl::syncCollider(int index, bool stepping) {
    ColliderSlot& c = colliders_[static_cast<std::size_t>(index)];
    const Collider& col = *c.collider;
    const Transform& t = col.transform();
    const glm::vec3 scale = t.lossyScale();
    const ShapeDesc desc = col.shapeDesc(scale);
    // Most colliders stand still between steps: the owner and the pose found last time still
    // hold unless a transform they came from moved or a body came or went.
    const glm::vec3 center = col.localCenter();
    const bool placed = c.poseVersion == t.poseVersion() && c.bodiesEpoch == bodiesEpoch_;
    const int owner = placed ? c.owner : ownerOf(col);
    const std::uint32_t bodyPoseVersion =
        owner >= 0 ? bodies_[static_cast<std::size_t>(owner)].rb->transform().poseVersion() : 0;
    const bool trigger = col.isTrigger;
    const int layer = col.gameObject().layer;
    Role role = desc.kind == ShapeDesc::Kind::None ? Role::None
                : trigger                          ? Role::Grouped
                : owner >= 0                       ? Role::Child
                                                   : Role::Standalone;
    const bool reshaped = role != c.role || owner != c.owner || trigger != c.trigger ||
                          layer != c.layer || !(desc == c.desc);
    if (!reshaped && placed && bodyPoseVersion == c.bodyPoseVersion && center == c.center) {
        if (role == Role::Standalone && refilter_) refresh(c.object);
        return;
    }

    // The shape's pose: in the world for a standalone object, within the body for a child or a
    // trigger of a body, within its own object for a trigger of scenery.
    glm::vec3 pos = center * scale;
    glm::quat rot(1.f, 0.f, 0.f, 0.f);
    if (role == Role::Child || (role == Role::Grouped && owner >= 0)) {
        const BodySlot& b = bodies_[static_cast<std::size_t>(owner)];
        if (b.object != &col.gameObject()) {
            const Transform& bt = b.rb->transform();
            const glm::quat inv = glm::inverse(bt.rotation());
            pos = inv * (t.position() + t.rotation() * pos - bt.position());
            rot = glm::normalize(inv * t.rotation());
        }
    } else if (role != Role::Grouped) {
        rot = t.rotation();
        pos = t.position() + rot * pos;
    }
    c.poseVersion = t.poseVersion();
    c.bodyPoseVersion = bodyPoseVersion;
    c.bodiesEpoch = bodiesEpoch_;
    c.center = center;

    if (reshaped) {
        detach(c);
        c.owner = owner;
        c.trigger = trigger;
        c.layer = layer;
        c.desc = desc;
        if (role != Role::None) {
            c.shape = shapes_.acquire(desc);
            if (!c.shape) role = Role::None;
        }
        c.role = role;
        attach(index, pos, rot);
        return;
    }
    if (role == Role::Grouped) {
        if (!nearlyEqual(pos, c.pos) || !nearlyEqual(rot, c.rot)) {
            c.pos = pos;
            c.rot = rot;
            TriggerGroup& g = groups_[static_cast<std::size_t>(c.group)];
            // The group's box is brought up to date once, after all its members.
            g.compound->updateChildTransform(c.child, bt::toBt(pos, rot), false);
            g.reshaped = true;
        }
    } else if (role == Role::Standalone) {
        if (refilter_) refresh(c.object);
        if (pos != c.pos || rot != c.rot) {
            // Moved scenery wakes what rested against it where it was and what it reaches now.
            wakeAround(c.object);
            c.pos = pos;
            c.rot = rot;
            c.object->setWorldTransform(bt::toBt(pos, rot));
            changed(c.object);
            world_->updateSingleAabb(c.object);
            wakeAround(c.object);
        }
    } else if (role == Role::Child) {
        if (!nearlyEqual(pos, c.pos) || !nearlyEqual(rot, c.rot)) {
            c.pos = pos;
            c.rot = rot;
            BodySlot& b = bodies_[static_cast<std::size_t>(owner)];
            if (b.rebuild || !b.body) return;
            if (b.direct) {
                b.shapePos = pos;
                b.shapeRot = rot;
                b.shapeMoved = true;
            } else {
                const auto it = std::find(b.children.begin(), b.children.end(), index);
                b.compound->updateChildTransform(static_cast<int>(it - b.children.begin()),
                                                 bt::toBt(pos, rot));
                changed(b.body);
                b.body->activate(true);
                if (!stepping && b.inWorld) world_->updateSingleAabb(b.body);
            }
        }
    }
}

void PhysicsWorldImpl::rebuildBody(int index) {
    BodySlot& b = bodies_[static_cast<std::size_t>(index)];
    Rigidbody& r = *b.rb;
    btCollisionShape* shape = nullptr;
    b.direct = b.children.size() == 1;
    if (b.direct) {
        const ColliderSlot& c = colliders_[static_cast<std::size_t>(b.children[0])];
        shape = c.shape;
        b.shapePos = c.pos;
        b.shapeRot = c.rot;
    } else {
        if (!b.compound) {
            if (!freeCompounds_.empty()) {
                b.compound = freeCompounds_.back();
                freeCompounds_.pop_back();
            } else {
                // No internal tree: bodies have a handful of shapes, and the tree would allocate.
                compoundPool_.push_back(std::make_unique<btCompoundShape>(false, 4));
                b.compound = compoundPool_.back().get();
            }
        }
        while (b.compound->getNumChildShapes() > 0)
            b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
        for (int ci : b.children) {
            const ColliderSlot& c = colliders_[static_cast<std::size_t>(ci)];
            b.compound->addChildShape(bt::toBt(c.pos, c.rot), c.shape);
        }
        b.compound->recalculateLocalAabb();
        shape = b.compound;
        b.shapePos = glm::vec3(0.f);
        b.shapeRot = glm::quat(1.f, 0.f, 0.f, 0.f);
    }

    if (!b.body) {
        b.body = takeBody();
        // A fresh (or reused) body starts where its transform is, at rest unless told otherwise.
        b.pos = r.transform().position();
        b.rot = r.transform().rotation();
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
        b.body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
        b.body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
        b.body->clearForces();
        b.body->setDamping(0.f, 0.f);
        b.body->setUserIndex2(kBodyObject);
        b.body->setSleepingThresholds(kSleepSpeed, kSleepSpin);
        b.velocityOut = b.spinOut = glm::vec3(0.f);
        b.asleep = false;
        b.mass = -1.f;
        b.constraints = RigidbodyConstraints::None;
        b.body->setLinearFactor(btVector3(1, 1, 1));
        b.body->setAngularFactor(btVector3(1, 1, 1));
    }
    b.body->setUserIndex(index);
    b.body->setCollisionShape(shape);
    const btTransform placed = bodyTransform(b, b.pos, b.rot);
    b.body->setWorldTransform(placed);
    b.body->setInterpolationWorldTransform(placed);
    b.shapeMoved = false;
    applyMass(b);
    b.body->setGravity(bt::toBt(b.gravity));
    refresh(b.body);
    b.inWorld = true;
    b.rebuild = false;
}

btTransform PhysicsWorldImpl::bodyTransform(const BodySlot& b, const glm::vec3& pos,
                                            const glm::quat& rot) {
    return bt::toBt(pos + rot * b.shapePos, rot * b.shapeRot);
}

void PhysicsWorldImpl::applyMass(BodySlot& b) {
    Rigidbody& r = *b.rb;
    int flags = (b.body->getCollisionFlags() &
                 ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT)) |
                btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (b.kinematic) {
        b.body->setMassProps(0.f, btVector3(0, 0, 0));
        // Bullet marks massless bodies static; a kinematic body must stay in the moving list so
        // that its motion is turned into a velocity that pushes others.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        const float m = std::max(r.mass, kMinMass);
        btVector3 inertia(0, 0, 0);
        if (!b.children.empty()) b.body->getCollisionShape()->calculateLocalInertia(m, inertia);
        b.body->setMassProps(m, inertia);
    }
    b.body->setCollisionFlags(flags);
    b.body->updateInertiaTensor();
    b.mass = r.mass;
    b.body->setGravity(bt::toBt(b.gravity));
}

void PhysicsWorldImpl::pushBody(BodySlot& b, bool stepping, float dt) {
    Rigidbody& r = *b.rb;
    const Transform& t = r.transform();
    const glm::vec3 p = t.position();
    const glm::quat q = t.rotation();
    if (p != b.pos || q != b.rot || b.shapeMoved) {
        const btTransform tr = bodyTransform(b, p, q);
        b.body->setWorldTransform(tr);
        changed(b.body);
        // Set on the transform, a body jumps there; through movePosition a kinematic body sweeps
        // and Bullet reads a velocity from the move.
        if (!(b.kinematic && b.swept)) b.body->setInterpolationWorldTransform(tr);
        b.pos = p;
        b.rot = q;
        b.shapeMoved = false;
        b.body->activate(true);
        if (!stepping) world_->updateSingleAabb(b.body);
    }
    if (!stepping) return;
    if (!b.kinematic) {
        // Anything the game does to a body wakes it; a sleeping body's velocity is zero, so any
        // other value found in the component was written by game code.
        bool acted =
            r.velocity != b.velocityOut || r.angularVelocity != b.spinOut ||
            r.pendingForce_ != glm::vec3(0.f) || r.pendingAcceleration_ != glm::vec3(0.f) ||
            r.pendingImpulse_ != glm::vec3(0.f) || r.pendingVelocityChange_ != glm::vec3(0.f);
        if (r.mass != b.mass) {
            applyMass(b);
            acted = true;
        }
        const glm::vec3 g = r.useGravity ? gravity_ : glm::vec3(0.f);
        if (g != b.gravity) {
            b.gravity = g;
            b.body->setGravity(bt::toBt(g));
            acted = true;
        }
        const glm::vec3 linearFree = freeAxes(r.constraints, kFreezePosition);
        const glm::vec3 angularFree = freeAxes(r.constraints, kFreezeRotation);
        if (r.constraints != b.constraints) {
            b.constraints = r.constraints;
            b.body->setLinearFactor(bt::toBt(linearFree));
            b.body->setAngularFactor(bt::toBt(angularFree));
            acted = true;
        }
        if (acted) b.body->activate(true);
        if (!b.body->isActive()) {
            b.velocityIn = b.spinIn = glm::vec3(0.f);
            r.pendingForce_ = r.pendingAcceleration_ = r.pendingImpulse_ =
                r.pendingVelocityChange_ = glm::vec3(0.f);
            return;
        }
        const float m = std::max(r.mass, kMinMass);
        glm::vec3 v = r.velocity + (r.pendingForce_ / m + r.pendingAcceleration_) * dt +
                      r.pendingImpulse_ / m + r.pendingVelocityChange_;
        glm::vec3 w = r.angularVelocity;
        v *= std::max(0.f, 1.f - r.drag * dt);
        w *= std::max(0.f, 1.f - r.angularDrag * dt);
        b.velocityIn = v * linearFree;
        b.spinIn = w * angularFree;
        b.body->setLinearVelocity(bt::toBt(b.velocityIn));
        b.body->setAngularVelocity(bt::toBt(b.spinIn));
    }
    r.pendingForce_ = r.pendingAcceleration_ = r.pendingImpulse_ = r.pendingVelocityChange_ =
        glm::vec3(0.f);
}

void PhysicsWorldImpl::pullBody(BodySlot& b) {
    Rigidbody& r = *b.rb;
    const btTransform& tr = b.body->getWorldTransform();
    // Back from the shape's pose to the transform's.
    glm::quat q = glm::normalize(bt::toGlm(tr.getRotation()) * glm::inverse(b.shapeRot));
    glm::vec3 p = bt::toGlm(tr.getOrigin()) - q * b.shapePos;
    bool corrected = false;
    for (int i = 0; i < 3; ++i)
        if (frozen(r.constraints, kFreezePosition[i]) && p[i] != b.pos[i]) {
            p[i] = b.pos[i];
            corrected = true;
        }
    if (frozen(r.constraints, RigidbodyConstraints::FreezeRotation) && q != b.rot) {
        q = b.rot;
        corrected = true;
    }
    if (corrected) {
        const btTransform fixed = bodyTransform(b, p, q);
        b.body->setWorldTransform(fixed);
        b.body->setInterpolationWorldTransform(fixed);
    }
    r.velocity = bt::toGlm(b.body->getLinearVelocity()) * freeAxes(r.constraints, kFreezePosition);
    r.angularVelocity =
        bt::toGlm(b.body->getAngularVelocity()) * freeAxes(r.constraints, kFreezeRotation);
    b.velocityOut = r.velocity;
    b.spinOut = r.angularVelocity;
    Transform& t = r.transform();
    t.setPosition(p);
    t.setRotation(q);
    // What the transform holds after the round trip, so an untouched body is not taken for moved.
    b.pos = t.position();
    b.rot = t.rotation();
}

}  // namespace engine
