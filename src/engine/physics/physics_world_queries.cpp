// Sphere and ray queries against the colliders in the world.

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/bullet.h"
#include "engine/physics/collider.h"
#include "engine/physics/compound_walk.h"
#include "engine/physics/convex_overlap.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

namespace {
// Sphere queries count a touch within this distance.
constexpr float kTriggerSlop = 1e-4f;
constexpr float kMaxRayLength = 1e6f;

// A sphere for Bullet's contact tests, placed at `centre`.
struct SphereProbe {
    SphereProbe(const glm::vec3& centre, float radius) : shape(std::max(radius, 1e-6f)) {
        object.setCollisionShape(&shape);
        object.setWorldTransform(bt::toBt(centre, glm::quat(1.f, 0.f, 0.f, 0.f)));
        shape.getAabb(object.getWorldTransform(), low, high);
    }
    // Whether the probe touches a ball, a box or a capsule at `pose` (a piece of a Bullet object
    // whose shape is `whole`) as Bullet's contact tests count it; nothing for other shapes.
    std::optional<bool> touches(const btCollisionShape& piece, const btTransform& pose,
                                const btCollisionShape& whole) const {
        const auto r = sphereReach(&shape, object.getWorldTransform(),
                                   static_cast<const btConvexShape*>(&piece), pose);
        if (!r) return std::nullopt;
        if (r->touching()) return true;
        const btScalar most = r->reach + kTriggerSlop;
        if (piece.getShapeType() == SPHERE_SHAPE_PROXYTYPE || r->squaredDistance > most * most)
            return false;
        // Bullet reports a ball just off a box or a capsule up to the contact threshold of the
        // pair it tests (the probe and the whole Bullet object), tiny for a probe of no radius;
        // it counts as a touch within the slop.
        const btScalar slop =
            std::min({kTriggerSlop, shape.getContactBreakingThreshold(gContactBreakingThreshold),
                      whole.getContactBreakingThreshold(gContactBreakingThreshold)});
        return r->squaredDistance <= (r->reach + slop) * (r->reach + slop);
    }
    // Whether the probe comes near the box a shape fills in its own frame (at the pose given):
    // the broadphase compares boxes lined up with the world's axes, which for a turned shape or
    // a sphere's corners take in much that is plainly apart. Whatever this passes over, the
    // contact test would have found apart too; the slack keeps a near touch for it to decide.
    bool near(const btCollisionShape& other, const btTransform& pose) const {
        btVector3 low, high;
        other.getAabb(btTransform::getIdentity(), low, high);
        const btVector3 c = pose.invXform(object.getWorldTransform().getOrigin());
        const btVector3 nearest(std::clamp(c.x(), low.x(), high.x()),
                                std::clamp(c.y(), low.y(), high.y()),
                                std::clamp(c.z(), low.z(), high.z()));
        const btScalar reach = shape.getRadius() + kTriggerSlop + 0.01f * (1.f + shape.getRadius());
        return (c - nearest).length2() <= reach * reach;
    }
    btSphereShape shape;
    btCollisionObject object;
    btVector3 low, high;  // the probe's box
};

// The colliders a sphere probe touches, each once, in the order Bullet finds them.
struct SphereQuery : btCollisionWorld::ContactResultCallback {
    SphereQuery(const PhysicsWorldImpl& w, const SphereProbe& p, LayerMask m,
                QueryTriggerInteraction t, std::vector<Collider*>& o,
                std::vector<const btDbvtNode*>& s)
        : world(w), probe(p), mask(m), triggers(t), out(o), stack(s) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return world.queryMayHit(o, mask, triggers) &&
               probe.near(*o->getCollisionShape(), o->getWorldTransform()) && !settled(*o);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        if (cp.getDistance() > kTriggerSlop) return 0;
        const bool firstIsProbe = w0->getCollisionObject() == &probe.object;
        add(world.slotOf(firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject(),
                         firstIsProbe ? index1 : index0));
        return 0;
    }
    void add(int slot) const {
        if (slot < 0 || !world.queryAccepts(slot, mask, triggers)) return;
        Collider* c = world.colliders_[static_cast<std::size_t>(slot)].collider;
        if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    }

    // Balls, boxes and capsules are tested here, as Bullet's contact test would and in the order
    // it would (a compound's pieces as its box tree gives them), without making and freeing its
    // algorithms for each. An object with a hull among the pieces tried is left to Bullet, which
    // finds again, in the same order, the pieces found before the hull.
    bool settled(const btCollisionObject& o) const {
        const btCollisionShape* whole = o.getCollisionShape();
        if (!whole->isCompound()) {
            const auto touching = probe.touches(*whole, o.getWorldTransform(), *whole);
            if (touching && *touching) add(world.slotOf(&o, 0));
            return touching.has_value();
        }
        const auto* compound = static_cast<const btCompoundShape*>(whole);
        bool done = true;
        const auto piece = [&](int i) {
            const btTransform pose = o.getWorldTransform() * compound->getChildTransform(i);
            const btCollisionShape* shape = compound->getChildShape(i);
            btVector3 low, high;
            shape->getAabb(pose, low, high);
            if (!TestAabbAgainstAabb2(low, high, probe.low, probe.high)) return;
            const auto touching = probe.touches(*shape, pose, *whole);
            if (!touching)
                done = false;
            else if (*touching)
                add(world.slotOf(&o, i));
        };
        if (const btDbvt* tree = compound->getDynamicAabbTree()) {
            btVector3 low, high;
            probe.shape.getAabb(o.getWorldTransform().inverse() * probe.object.getWorldTransform(),
                                low, high);
            forEachPieceMeeting(*tree, btDbvtVolume::FromMM(low, high), stack, [&](int i) {
                piece(i);
                return done;
            });
        } else {
            for (int i = 0; i < compound->getNumChildShapes() && done; ++i) piece(i);
        }
        return done;
    }

    const PhysicsWorldImpl& world;
    const SphereProbe& probe;
    LayerMask mask;
    QueryTriggerInteraction triggers;
    std::vector<Collider*>& out;
    std::vector<const btDbvtNode*>& stack;
};

struct RayQuery : btCollisionWorld::ClosestRayResultCallback {
    RayQuery(const PhysicsWorldImpl& w, const btVector3& from, const btVector3& to, LayerMask m,
             QueryTriggerInteraction t)
        : ClosestRayResultCallback(from, to), world(w), mask(m), triggers(t) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return world.queryMayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                                 triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        // Compounds name the child they hit in the triangle index.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        const int s = world.slotOf(r.m_collisionObject, child);
        if (s < 0 || !world.queryAccepts(s, mask, triggers)) return m_closestHitFraction;
        slot = s;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }

    const PhysicsWorldImpl& world;
    LayerMask mask;
    QueryTriggerInteraction triggers;
    int slot = -1;
};
}  // namespace

bool PhysicsWorldImpl::queryMayHit(const btCollisionObject* o, LayerMask mask,
                                   QueryTriggerInteraction triggers) const {
    if (o->getUserIndex() < 0) return false;
    const auto index = static_cast<std::size_t>(o->getUserIndex());
    switch (o->getUserIndex2()) {
        case kBodyObject: {
            // Each solid child has its own layer: a body none of whose children the query can
            // take (rubble, for a unit looking for enemies) is not worth the narrowphase.
            const std::vector<int>& children = bodies_[index].children;
            return std::any_of(children.begin(), children.end(),
                               [&](int slot) { return queryAccepts(slot, mask, triggers); });
        }
        case kGroupObject:
            return triggers != QueryTriggerInteraction::Ignore &&
                   mask.contains(groups_[index].layer);
        default:
            return queryAccepts(o->getUserIndex(), mask, triggers);
    }
}

bool PhysicsWorldImpl::queryAccepts(int slot, LayerMask mask,
                                    QueryTriggerInteraction triggers) const {
    if (slot < 0) return false;
    const ColliderSlot& c = colliders_[static_cast<std::size_t>(slot)];
    if (!c.collider || c.role == Role::None) return false;
    if (c.trigger && triggers == QueryTriggerInteraction::Ignore) return false;
    return mask.contains(c.collider->gameObject().layer);
}

void PhysicsWorldImpl::overlapSphere(const glm::vec3& centre, float radius, LayerMask mask,
                                     QueryTriggerInteraction triggers,
                                     std::vector<Collider*>& out) {
    out.clear();
    if (!(radius >= 0.f)) return;
    syncForQuery();
    SphereProbe probe(centre, radius);
    SphereQuery query(*this, probe, mask, triggers, out, treeStack_);
    world_->contactTest(&probe.object, query);
}

bool PhysicsWorldImpl::objectOverlapsSphere(const GameObject& object, const glm::vec3& centre,
                                            float radius, LayerMask mask,
                                            QueryTriggerInteraction triggers) {
    if (!(radius >= 0.f)) return false;
    syncForQuery();
    SphereProbe probe(centre, radius);
    const btDbvtVolume reach = btDbvtVolume::FromMM(probe.low, probe.high);
    // Each of the object's colliders is tried on its own shape: within a compound (a body's
    // shapes, a group of triggers) the others are not the object's or are tried in their turn.
    struct Touch : btCollisionWorld::ContactResultCallback {
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            found = found || cp.getDistance() <= kTriggerSlop;
            return 0;
        }
        bool found = false;
    } touch;
    // An object has a collider or two: they follow the first found, no second search for the end.
    const auto from =
        std::lower_bound(collidersOf_.begin(), collidersOf_.end(), &object,
                         [](const auto& entry, const GameObject* o) { return entry.first < o; });
    for (auto it = from; it != collidersOf_.end() && it->first == &object && !touch.found; ++it) {
        const ColliderSlot& c = colliders_[static_cast<std::size_t>(it->second)];
        if (!queryAccepts(it->second, mask, triggers)) continue;
        btCollisionObject* o = bulletObjectOf(c);
        // The box the broadphase keeps for it, as overlapSphere's broadphase pass reads it.
        const auto* proxy = o ? static_cast<const btDbvtProxy*>(o->getBroadphaseHandle()) : nullptr;
        if (!proxy || !proxy->leaf || !Intersect(proxy->leaf->volume, reach) ||
            !queryMayHit(o, mask, triggers))
            continue;
        const bool compound = o->getCollisionShape()->isCompound();
        const btTransform pose = compound ? worldPoseOf(c, *o) : o->getWorldTransform();
        if (compound) {
            // As Bullet's compound test does: a piece whose box misses the probe's is not tried.
            btVector3 pieceLow, pieceHigh;
            c.shape->getAabb(pose, pieceLow, pieceHigh);
            if (!TestAabbAgainstAabb2(pieceLow, pieceHigh, probe.low, probe.high)) continue;
        }
        if (const auto touching = probe.touches(*c.shape, pose, *o->getCollisionShape())) {
            if (*touching) return true;
            continue;
        }
        // A hull: Bullet's general test, on the piece alone.
        if (!probe.near(*c.shape, pose)) continue;
        if (!compound) {
            world_->contactPairTest(&probe.object, o, touch);
            continue;
        }
        btCollisionObject piece;
        piece.setCollisionShape(c.shape);
        piece.setWorldTransform(pose);
        world_->contactPairTest(&probe.object, &piece, touch);
    }
    return touch.found;
}

btTransform PhysicsWorldImpl::worldPoseOf(const ColliderSlot& c, const btCollisionObject& o) const {
    const auto* compound = static_cast<const btCompoundShape*>(o.getCollisionShape());
    int child = c.child;
    if (c.role == Role::Child) {
        const std::vector<int>& children = bodies_[static_cast<std::size_t>(c.owner)].children;
        const int self = static_cast<int>(&c - colliders_.data());
        child =
            static_cast<int>(std::find(children.begin(), children.end(), self) - children.begin());
    }
    return o.getWorldTransform() * compound->getChildTransform(child);
}

btCollisionObject* PhysicsWorldImpl::bulletObjectOf(const ColliderSlot& c) const {
    switch (c.role) {
        case Role::Standalone:
            return c.object;
        case Role::Child:
            return bodies_[static_cast<std::size_t>(c.owner)].body;
        case Role::Grouped:
            return c.group >= 0 ? groups_[static_cast<std::size_t>(c.group)].object : nullptr;
        case Role::None:
            break;
    }
    return nullptr;
}

bool PhysicsWorldImpl::raycast(const glm::vec3& origin, const glm::vec3& direction,
                               float maxDistance, LayerMask mask, QueryTriggerInteraction triggers,
                               RaycastHit* hit) {
    const float len = glm::length(direction);
    if (!(len > 0.f) || !(maxDistance > 0.f)) return false;
    syncForQuery();
    const float reach = std::min(maxDistance, kMaxRayLength);
    const glm::vec3 dir = direction / len;
    const btVector3 from = bt::toBt(origin);
    const btVector3 to = bt::toBt(origin + dir * reach);
    RayQuery query(*this, from, to, mask, triggers);
    world_->rayTest(from, to, query);
    if (!query.hasHit() || query.slot < 0) return false;
    if (hit) {
        hit->collider = colliders_[static_cast<std::size_t>(query.slot)].collider;
        hit->rigidbody = bodyOfSlot(query.slot);
        hit->point = bt::toGlm(query.m_hitPointWorld);
        hit->normal = glm::normalize(bt::toGlm(query.m_hitNormalWorld));
        hit->distance = query.m_closestHitFraction * reach;
    }
    return true;
}

}  // namespace engine
