// Triggers: the groups that make many triggers on one thing one Bullet object, and the yes-or-no
// overlap tests of their pairs.

#include <memory>
#include <vector>

#include "engine/core/transform.h"
#include "engine/physics/bullet.h"
#include "engine/physics/collider.h"
#include "engine/physics/compound_walk.h"
#include "engine/physics/convex_overlap.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {
// Trigger pairs need only a yes or no, not contact points and depths: they skip Bullet's contact
// algorithms (which run a full penetration solver for every overlap) and get a plain distance test.
struct Dispatcher : btCollisionDispatcher {
    Dispatcher(btCollisionConfiguration* config, PhysicsWorldImpl& w)
        : btCollisionDispatcher(config), world(w) {
        setNearCallback(&Dispatcher::nearCallback);
    }
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& d,
                             const btDispatcherInfo& info) {
        const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (((a->getCollisionFlags() | b->getCollisionFlags()) &
             btCollisionObject::CF_NO_CONTACT_RESPONSE) == 0)
            return btCollisionDispatcher::defaultNearCallback(pair, d, info);
        // Tested whether or not either side sleeps: a trigger keeps reporting a body at rest in it.
        static_cast<Dispatcher&>(d).world.testTriggerPair(pair);
    }
    PhysicsWorldImpl& world;
};

// Calls f(shape, world transform, child index) for each convex piece of an object's shape.
template <class F>
void forEachConvex(const btCollisionObject* o, F&& f) {
    const btCollisionShape* s = o->getCollisionShape();
    const btTransform& t = o->getWorldTransform();
    if (s->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(s);
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            f(static_cast<const btConvexShape*>(compound->getChildShape(i)),
              t * compound->getChildTransform(i), i);
    } else {
        f(static_cast<const btConvexShape*>(s), t, 0);
    }
}

// The box tree of a group worth searching: the members of a group of a few are cheaper tested one
// by one than looked up (most groups are one shot or one castle volume).
constexpr int kFewMembers = 4;
const btDbvt* treeOf(const btCollisionObject* o) {
    const btCollisionShape* s = o->getCollisionShape();
    if (!s->isCompound()) return nullptr;
    const auto* compound = static_cast<const btCompoundShape*>(s);
    return compound->getNumChildShapes() > kFewMembers ? compound->getDynamicAabbTree() : nullptr;
}
}  // namespace

const Transform& PhysicsWorldImpl::anchorOf(const TriggerGroup& g) const {
    return g.owner >= 0 ? bodies_[static_cast<std::size_t>(g.owner)].rb->transform() : *g.anchor;
}

void PhysicsWorldImpl::joinGroup(int index) {
    ColliderSlot& c = colliders_[static_cast<std::size_t>(index)];
    const std::uint32_t objectId = c.owner >= 0 ? 0 : c.objectId;
    int gi = -1;
    for (std::size_t i = 0; i < groups_.size() && gi < 0; ++i) {
        const TriggerGroup& g = groups_[i];
        if (g.object && g.owner == c.owner && g.objectId == objectId && g.layer == c.layer)
            gi = static_cast<int>(i);
    }
    if (gi < 0) {
        gi = takeSlot(groups_, freeGroups_);
        TriggerGroup& g = groups_[static_cast<std::size_t>(gi)];
        g.owner = c.owner;
        g.objectId = objectId;
        g.layer = c.layer;
        g.anchor = &c.collider->transform();
        g.members.clear();
        if (g.members.capacity() == 0) g.members = spareMemberLists_.take();
        if (!freeGroupCompounds_.empty()) {
            g.compound = freeGroupCompounds_.back();
            freeGroupCompounds_.pop_back();
        } else {
            // With its own box tree: a pair with the group tests only the members it reaches.
            groupCompoundPool_.push_back(std::make_unique<btCompoundShape>(true, 4));
            g.compound = groupCompoundPool_.back().get();
        }
        g.object = takeObject();
        g.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
        g.object->setUserIndex(gi);
        g.object->setUserIndex2(kGroupObject);
        g.placed = false;
    }
    TriggerGroup& g = groups_[static_cast<std::size_t>(gi)];
    c.group = gi;
    c.child = g.compound->getNumChildShapes();
    g.compound->addChildShape(bt::toBt(c.pos, c.rot), c.shape);
    g.members.push_back(index);
    g.reshaped = true;
}

void PhysicsWorldImpl::leaveGroup(ColliderSlot& c) {
    const auto gi = static_cast<std::size_t>(c.group);
    TriggerGroup& g = groups_[gi];
    // Bullet moves the last child into the hole; the member list does the same.
    g.compound->removeChildShapeByIndex(c.child);
    const int last = static_cast<int>(g.members.size()) - 1;
    if (c.child != last) {
        g.members[static_cast<std::size_t>(c.child)] = g.members.back();
        colliders_[static_cast<std::size_t>(g.members.back())].child = c.child;
    }
    g.members.pop_back();
    g.reshaped = true;
    c.group = c.child = -1;
    if (!g.members.empty()) return;
    park(g.object);
    freeObjects_.push_back(g.object);
    freeGroupCompounds_.push_back(g.compound);
    g.object = nullptr;
    g.compound = nullptr;
    g.anchor = nullptr;
    freeGroups_.push_back(static_cast<int>(gi));
}

void PhysicsWorldImpl::syncGroups() {
    for (TriggerGroup& g : groups_) {
        if (!g.object) continue;
        const Transform& anchor = anchorOf(g);
        const glm::vec3 p = anchor.position();
        const glm::quat q = anchor.rotation();
        const bool moved = !g.placed || p != g.pos || q != g.rot;
        if (moved) {
            g.pos = p;
            g.rot = q;
            g.object->setWorldTransform(bt::toBt(p, q));
        }
        if (g.reshaped) g.compound->recalculateLocalAabb();
        if (!g.placed) {
            // A spare object given a new shape and filter data: its pairs are found afresh.
            g.object->setCollisionShape(g.compound);
            refresh(g.object);
            g.placed = true;
        } else if (refilter_) {
            refresh(g.object);
        } else if (moved || g.reshaped) {
            changed(g.object);
            world_->updateSingleAabb(g.object);
        }
        g.reshaped = false;
    }
}

std::unique_ptr<btCollisionDispatcher> PhysicsWorldImpl::makeDispatcher() {
    return std::make_unique<Dispatcher>(config_, *this);
}

void PhysicsWorldImpl::testTriggerPair(btBroadphasePair& pair) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const auto first = static_cast<std::uint32_t>(triggerHits_.size());
    // Bullet leaves this word alone in a pair without an algorithm; whatever it holds is checked
    // against the entry it names before that entry is trusted.
    const auto last = static_cast<std::size_t>(pair.m_internalTmpValue);
    const bool testedLastStep = last < lastTestedPairs_.size() && lastTestedPairs_[last].a == a &&
                                lastTestedPairs_[last].b == b;
    // What touched then touches now when neither side moved or changed since: a trigger area on
    // the ground, a pickup at rest in a station's trigger.
    if (testedLastStep && unchangedSinceLastStep(a) && unchangedSinceLastStep(b)) {
        // Mostly none or one: copied one by one rather than through a range insert.
        const TestedPair& before = lastTestedPairs_[last];
        for (std::uint32_t k = 0; k < before.count; ++k)
            triggerHits_.push_back(lastTriggerHits_[before.first + k]);
    } else {
        findTriggerHits(a, b);
    }
    pair.m_internalTmpValue = static_cast<int>(testedPairs_.size());
    testedPairs_.push_back(
        TestedPair{a, b, first, static_cast<std::uint32_t>(triggerHits_.size()) - first});
}

void PhysicsWorldImpl::findTriggerHits(const btCollisionObject* a, const btCollisionObject* b) {
    const btDbvt* treeA = treeOf(a);
    const btDbvt* treeB = treeOf(b);
    if (!treeA && !treeB) {
        forEachConvex(a, [&](const btConvexShape* sa, const btTransform& ta, int ia) {
            forEachConvex(b, [&](const btConvexShape* sb, const btTransform& tb, int ib) {
                if (convexOverlap(sa, ta, sb, tb)) triggerHits_.push_back(TriggerHit{a, ia, b, ib});
            });
        });
        return;
    }
    // The pieces of one side are looked up in the box tree of the other (the bigger group), so
    // only members whose boxes meet are tested: the work follows the pairs that overlap.
    const bool searchB =
        treeB &&
        (!treeA ||
         static_cast<const btCompoundShape*>(b->getCollisionShape())->getNumChildShapes() >=
             static_cast<const btCompoundShape*>(a->getCollisionShape())->getNumChildShapes());
    const btCollisionObject* pieces = searchB ? a : b;
    const btCollisionObject* searched = searchB ? b : a;
    const auto* compound = static_cast<const btCompoundShape*>(searched->getCollisionShape());
    const btTransform& frame = searched->getWorldTransform();
    const btTransform toLocal = frame.inverse();
    forEachConvex(pieces, [&](const btConvexShape* sp, const btTransform& tp, int ip) {
        btVector3 lo, hi;
        sp->getAabb(toLocal * tp, lo, hi);
        const btDbvtVolume volume = btDbvtVolume::FromMM(lo, hi);
        forEachPieceMeeting(*compound->getDynamicAabbTree(), volume, treeStack_, [&](int is) {
            const auto* ss = static_cast<const btConvexShape*>(compound->getChildShape(is));
            if (convexOverlap(sp, tp, ss, frame * compound->getChildTransform(is)))
                triggerHits_.push_back(searchB ? TriggerHit{a, ip, b, is}
                                               : TriggerHit{a, is, b, ip});
            return true;
        });
    });
}

}  // namespace engine
