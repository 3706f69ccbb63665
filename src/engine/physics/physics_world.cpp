#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/fault.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/mesh/mesh_registry.h"
#include "engine/physics/bullet.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/compound_walk.h"
#include "engine/physics/convex_overlap.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {
const ModuleRegistration physicsModule("physics",
                                       [](World& w) { return std::make_unique<PhysicsWorld>(w); });

// Sphere queries count a touch within this distance.
constexpr float kTriggerSlop = 1e-4f;
constexpr float kMaxRayLength = 1e6f;
constexpr std::size_t kReserve = 1024;

void checkLayer(int layer) {
    if (layer < 0 || layer > 31)
        throw std::out_of_range("layer " + std::to_string(layer) + " is not between 0 and 31");
}

// Bullet's solver grows its scratch pools to the largest number of contacts seen so far; a level
// that reaches a new largest pile would allocate mid-game, so the pools start at a size that
// covers a busy level.
class PooledSolver : public btSequentialImpulseConstraintSolver {
  public:
    explicit PooledSolver(int contacts) {
        m_tmpSolverBodyPool.reserve(contacts);
        m_tmpSolverContactConstraintPool.reserve(contacts);
        m_tmpSolverContactFrictionConstraintPool.reserve(2 * contacts);
        m_tmpSolverContactRollingFrictionConstraintPool.reserve(contacts);
        m_tmpSolverNonContactConstraintPool.reserve(64);
        m_orderTmpConstraintPool.reserve(contacts);
        m_orderFrictionConstraintPool.reserve(2 * contacts);
        m_orderNonContactConstraintPool.reserve(64);
        m_tmpConstraintSizesPool.reserve(64);
    }
};

// Bullet's box tree looks for the new pairs of every box at the moment it moves, one tree walk
// per moved box and again for a box moved twice before a step. Deferred, the step walks the tree
// of moved boxes against the trees once; queries read the trees, which are up to date either way.
std::unique_ptr<btBroadphaseInterface> makeBroadphase() {
    auto broadphase = std::make_unique<btDbvtBroadphase>();
    broadphase->m_deferedcollide = true;
    return broadphase;
}

// Bullet's islands decide who sleeps: a body sleeps only with everything it touches. The awake
// part is then solved as one group from lists kept here, since Bullet's own per-island sorting
// grows arrays we cannot reserve, and sleeping bodies are left out of the solver altogether.
class SleepingWorld : public btDiscreteDynamicsWorld {
  public:
    SleepingWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                  btConstraintSolver* solver, btCollisionConfiguration* config, std::size_t reserve)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
        // Without split islands Bullet keeps no manifold list of its own.
        m_islandManager->setSplitIslands(false);
        manifolds_.reserve(reserve);
        awake_.reserve(reserve);
    }

    void solveConstraints(btContactSolverInfo& info) override {
        m_islandManager->buildIslands(m_dispatcher1, this);
        awake_.clear();
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
            if (m_nonStaticRigidBodies[i]->isActive()) awake_.push_back(m_nonStaticRigidBodies[i]);
        manifolds_.clear();
        for (int i = 0; i < m_dispatcher1->getNumManifolds(); ++i) {
            btPersistentManifold* m = m_dispatcher1->getManifoldByIndexInternal(i);
            if (m->getNumContacts() > 0 &&
                (m->getBody0()->isActive() || m->getBody1()->isActive()) &&
                m_dispatcher1->needsResponse(m->getBody0(), m->getBody1()))
                manifolds_.push_back(m);
        }
        if (awake_.empty()) return;
        const int bodies = static_cast<int>(awake_.size());
        const int manifolds = static_cast<int>(manifolds_.size());
        m_constraintSolver->prepareSolve(bodies, manifolds);
        m_constraintSolver->solveGroup(awake_.data(), bodies, manifolds_.data(), manifolds, nullptr,
                                       0, info, m_debugDrawer, m_dispatcher1);
        m_constraintSolver->allSolved(info, m_debugDrawer);
    }

  private:
    std::vector<btCollisionObject*> awake_;
    std::vector<btPersistentManifold*> manifolds_;
};

// Decides which pairs the broadphase keeps; Bullet asks whenever two boxes start to overlap.
struct Filter : btOverlapFilterCallback {
    explicit Filter(const PhysicsWorldImpl& w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return world.pairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                 static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
    const PhysicsWorldImpl& world;
};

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

PhysicsWorldImpl::PhysicsWorldImpl(PhysicsWorld& physics, World& owner)
    : physics_(physics),
      owner_(owner),
      config_(std::make_unique<btDefaultCollisionConfiguration>()),
      sphereBox_(std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>()),
      boxSphere_(std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>()),
      dispatcher_(makeDispatcher()),
      broadphase_(makeBroadphase()),
      solver_(std::make_unique<PooledSolver>(static_cast<int>(kReserve))),
      world_(std::make_unique<SleepingWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                             config_.get(), 4 * kReserve)),
      filter_(std::make_unique<Filter>(*this)),
      shapes_(MeshRegistry::global()),
      bodyOf_(2 * kReserve) {
    // Bullet asks this hook for every new contact of an object flagged for it; it is the same
    // function for every world, which it finds through the objects it is given.
    gContactAddedCallback = &PhysicsWorldImpl::combineMaterials;
    // Bullet's defaults leave a ball against a box to the general convex test, a GJK search of
    // several thousand instructions for what is a nearest point on a box: pickups and shots on
    // the ground, against walls and castles, and every sphere query that reaches a box. Its own
    // ball-and-box test finds the same contact.
    boxSphere_->m_swapped = true;
    dispatcher_->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                             sphereBox_.get());
    dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                             boxSphere_.get());
    dispatcher_->registerClosestPointsCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                                 sphereBox_.get());
    dispatcher_->registerClosestPointsCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                                 boxSphere_.get());
    // Gravity is per body (useGravity), so the world's own stays zero.
    world_->setGravity(btVector3(0, 0, 0));
    // Boxes are refreshed for awake objects only: parked spares sleep.
    world_->setForceUpdateAllAabbs(false);
    parkedShape_ = std::make_unique<btSphereShape>(0.01f);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    collidesWith_.fill(0xffffffffu);
    colliders_.reserve(kReserve);
    bodies_.reserve(kReserve);
    freeColliderSlots_.reserve(kReserve);
    freeBodySlots_.reserve(kReserve);
    objectPool_.reserve(kReserve);
    freeObjects_.reserve(kReserve);
    bodyPool_.reserve(kReserve);
    freeBodies_.reserve(kReserve);
    compoundPool_.reserve(kReserve);
    freeCompounds_.reserve(kReserve);
    collidersOf_.reserve(kReserve);
    groups_.reserve(kReserve);
    freeGroups_.reserve(kReserve);
    groupCompoundPool_.reserve(kReserve);
    freeGroupCompounds_.reserve(kReserve);
    treeStack_.reserve(256);
    pending_.reserve(2 * kReserve);
    enterContacts_.reserve(kReserve);
    triggerHits_.reserve(kReserve);
    lastTriggerHits_.reserve(kReserve);
    testedPairs_.reserve(kReserve);
    lastTestedPairs_.reserve(kReserve);
    removedTouches_.reserve(64);
    farewells_.reserve(64);
    releaseLater_.reserve(64);
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    for (ColliderSlot& c : colliders_)
        if (c.collider) {
            c.collider->world_ = nullptr;
            c.collider->slot_ = -1;
        }
    for (BodySlot& b : bodies_)
        if (b.rb) {
            b.rb->world_ = nullptr;
            b.rb->slot_ = -1;
        }
    // Bullet's world refers to the pooled objects and the filter; it goes first.
    for (int i = world_->getNumCollisionObjects() - 1; i >= 0; --i)
        world_->removeCollisionObject(world_->getCollisionObjectArray()[i]);
    world_.reset();
}

// ---- registration

void PhysicsWorldImpl::addCollider(Collider& c) {
    if (c.world_) return;
    const int index = takeSlot(colliders_, freeColliderSlots_);
    ColliderSlot& s = colliders_[static_cast<std::size_t>(index)];
    const std::uint32_t generation = s.generation;
    s = ColliderSlot{};
    s.generation = generation;
    s.collider = &c;
    s.ref.reset(&c);
    s.objectId = c.gameObject().instanceId();
    const std::pair<const GameObject*, int> entry(&c.gameObject(), index);
    collidersOf_.insert(std::upper_bound(collidersOf_.begin(), collidersOf_.end(), entry), entry);
    c.world_ = &physics_;
    c.slot_ = index;
    structureChanged_ = true;
}

void PhysicsWorldImpl::removeCollider(Collider& c, bool notify) {
    if (c.world_ != &physics_ || c.slot_ < 0) return;
    const int index = c.slot_;
    ColliderSlot& s = colliders_[static_cast<std::size_t>(index)];
    const bool tell = notify && !silent_;
    removedTouches_.clear();
    tracker_.removeSlot(static_cast<std::uint32_t>(index), removedTouches_);
    if (tell) {
        for (const Touch& t : removedTouches_) {
            const int other =
                static_cast<int>(t.a == static_cast<std::uint32_t>(index) ? t.b : t.a);
            farewells_.push_back(Farewell{t.trigger,
                                          colliders_[static_cast<std::size_t>(other)].ref, s.ref,
                                          bodyRefOf(other), bodyRefOf(index)});
        }
    }
    detach(s);
    collidersOf_.erase(std::find(collidersOf_.begin(), collidersOf_.end(),
                                 std::pair<const GameObject*, int>(&c.gameObject(), index)));
    s.collider = nullptr;
    s.ref.reset();
    s.owner = -1;
    ++s.generation;
    freeColliderSlots_.push_back(index);
    c.world_ = nullptr;
    c.slot_ = -1;
    structureChanged_ = true;
    if (tell && !sendingFarewells_) sendFarewells();
}

void PhysicsWorldImpl::addBody(Rigidbody& rb) {
    if (rb.world_) return;
    const GameObject* object = &rb.gameObject();
    if (findBody(object) >= 0) {
        Log::error(object->path() + ": a second Rigidbody on one object is ignored");
        return;
    }
    const int index = takeSlot(bodies_, freeBodySlots_);
    BodySlot& b = bodies_[static_cast<std::size_t>(index)];
    b.children.reserve(4);  // a no-op for a reused slot
    b.rb = &rb;
    b.ref.reset(&rb);
    b.object = object;
    b.rebuild = true;
    b.inWorld = false;
    b.kinematic = rb.isKinematic;
    b.layer = object->layer;
    b.mass = -1.f;
    b.constraints = RigidbodyConstraints::None;
    b.pos = rb.transform().position();
    b.rot = rb.transform().rotation();
    b.children.clear();
    bodyOf_.insert(object, index);
    rb.world_ = &physics_;
    rb.slot_ = index;
    structureChanged_ = true;
}

void PhysicsWorldImpl::removeBody(Rigidbody& rb) {
    if (rb.world_ != &physics_ || rb.slot_ < 0) return;
    const int index = rb.slot_;
    BodySlot& b = bodies_[static_cast<std::size_t>(index)];
    // Its colliders stay where they are and become static scenery at the next sync.
    for (ColliderSlot& c : colliders_)
        if (c.collider && c.owner == index) {
            detach(c);
            c.owner = -1;
        }
    freeBodyObjects(b);
    bodyOf_.erase(b.object);
    b.rb = nullptr;
    b.ref.reset();
    b.object = nullptr;
    ++b.generation;
    freeBodySlots_.push_back(index);
    rb.world_ = nullptr;
    rb.slot_ = -1;
    structureChanged_ = true;
}

// ---- layers

void PhysicsWorldImpl::ignoreLayerCollision(int a, int b, bool ignore) {
    checkLayer(a);
    checkLayer(b);
    const std::uint32_t before = collidesWith_[static_cast<std::size_t>(a)];
    auto set = [&](int x, int y) {
        auto& bits = collidesWith_[static_cast<std::size_t>(x)];
        bits = ignore ? bits & ~(1u << y) : bits | (1u << y);
    };
    set(a, b);
    set(b, a);
    if (collidesWith_[static_cast<std::size_t>(a)] != before) {
        refilter_ = true;
        structureChanged_ = true;
    }
}

bool PhysicsWorldImpl::getIgnoreLayerCollision(int a, int b) const {
    checkLayer(a);
    checkLayer(b);
    return ((collidesWith_[static_cast<std::size_t>(a)] >> b) & 1u) == 0;
}

// ---- scene life

void PhysicsWorldImpl::sceneUnloading() {
    // A level unload is not an overlap ending: nobody hears exits from a scene that is going away.
    silent_ = true;
}

void PhysicsWorldImpl::sceneLoaded() {
    silent_ = false;
    tracker_.clear();
}

const Ref<Rigidbody>& PhysicsWorldImpl::bodyRefOf(int colliderSlot) const {
    static const Ref<Rigidbody> none;
    const int owner = colliders_[static_cast<std::size_t>(colliderSlot)].owner;
    return owner >= 0 ? bodies_[static_cast<std::size_t>(owner)].ref : none;
}

// ---- the step

void PhysicsWorldImpl::physicsStep(float dt) {
    ++stepCount_;
    sync(true, dt);
    lastTriggerHits_.swap(triggerHits_);
    triggerHits_.clear();
    lastTestedPairs_.swap(testedPairs_);
    testedPairs_.clear();
    ++detections_;
    world_->stepSimulation(dt, 0, dt);
    for (BodySlot& b : bodies_) {
        if (!b.rb || !b.inWorld || b.kinematic) continue;
        // A body that slept through the step has not moved; the step it fell asleep in is pulled,
        // as Bullet zeroes its velocity then.
        const bool active = b.body->isActive();
        if (active || !b.asleep) {
            pullBody(b);
            changed(b.body);
        }
        b.asleep = !active;
    }
    collectContacts();
    dispatch();
}

bool PhysicsWorldImpl::pairAllowed(const btCollisionObject* x, const btCollisionObject* y) const {
    struct Info {
        int layer;
        bool trigger;
        bool dynamic;
        int owner;
        std::uint32_t objectId;
    };
    auto info = [this](const btCollisionObject* o, Info& out) {
        if (o->getUserIndex() < 0) return false;  // a parked spare
        const auto index = static_cast<std::size_t>(o->getUserIndex());
        if (o->getUserIndex2() == kBodyObject) {
            const BodySlot& b = bodies_[index];
            if (b.children.empty()) return false;  // a body with no solid shape meets nothing
            out = {b.layer, false, !b.kinematic, static_cast<int>(index), 0};
            return true;
        }
        if (o->getUserIndex2() == kGroupObject) {
            const TriggerGroup& g = groups_[index];
            out = {g.layer, true, false, g.owner, g.objectId};
            return true;
        }
        const ColliderSlot& c = colliders_[index];
        out = {c.layer, c.trigger, false, c.owner, c.objectId};
        return true;
    };
    Info a, b;
    if (!info(x, a) || !info(y, b)) return false;
    if (a.owner >= 0 && a.owner == b.owner) return false;
    if (a.owner < 0 && b.owner < 0 && a.objectId == b.objectId) return false;
    if (((collidesWith_[static_cast<std::size_t>(a.layer)] >> b.layer) & 1u) == 0) return false;
    if (a.trigger || b.trigger) return true;
    return a.dynamic || b.dynamic;
}

// ---- queries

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

bool PhysicsWorldImpl::isSleeping(const Rigidbody& rb) const {
    if (rb.world_ != &physics_ || rb.slot_ < 0) return false;
    const BodySlot& b = bodies_[static_cast<std::size_t>(rb.slot_)];
    return b.body && b.inWorld && !b.body->isActive();
}

void PhysicsWorldImpl::wakeUp(Rigidbody& rb) {
    if (rb.world_ != &physics_ || rb.slot_ < 0) return;
    if (btRigidBody* body = bodies_[static_cast<std::size_t>(rb.slot_)].body) body->activate(true);
}

int PhysicsWorldImpl::objectsInPlay() {
    syncForQuery();
    int n = 0;
    for (int i = 0; i < world_->getNumCollisionObjects(); ++i)
        n += world_->getCollisionObjectArray()[i]->getUserIndex() >= 0 ? 1 : 0;
    return n;
}

// ---- the public face

PhysicsWorld::PhysicsWorld(World& world)
    : impl_(std::make_unique<PhysicsWorldImpl>(*this, world)) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::current() {
    return World::hasCurrent() ? World::current().module<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::physicsStep(float dt) { impl_->physicsStep(dt); }
void PhysicsWorld::sceneLoaded(Scene&) { impl_->sceneLoaded(); }
void PhysicsWorld::sceneUnloading(Scene&) { impl_->sceneUnloading(); }
void PhysicsWorld::addCollider(Collider& c) { impl_->addCollider(c); }
void PhysicsWorld::removeCollider(Collider& c, bool notify) { impl_->removeCollider(c, notify); }
void PhysicsWorld::addBody(Rigidbody& rb) { impl_->addBody(rb); }
void PhysicsWorld::removeBody(Rigidbody& rb) { impl_->removeBody(rb); }
glm::vec3 PhysicsWorld::gravity() const { return impl_->gravity_; }
void PhysicsWorld::setGravity(const glm::vec3& g) { impl_->gravity_ = g; }
void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    impl_->ignoreLayerCollision(a, b, ignore);
}
bool PhysicsWorld::getIgnoreLayerCollision(int a, int b) const {
    return impl_->getIgnoreLayerCollision(a, b);
}
void PhysicsWorld::overlapSphere(const glm::vec3& centre, float radius, LayerMask mask,
                                 QueryTriggerInteraction triggers, std::vector<Collider*>& out) {
    impl_->overlapSphere(centre, radius, mask, triggers, out);
}
bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           LayerMask mask, QueryTriggerInteraction triggers, RaycastHit* hit) {
    return impl_->raycast(origin, direction, maxDistance, mask, triggers, hit);
}
bool PhysicsWorld::objectOverlapsSphere(const GameObject& object, const glm::vec3& centre,
                                        float radius, LayerMask mask,
                                        QueryTriggerInteraction triggers) {
    return impl_->objectOverlapsSphere(object, centre, radius, mask, triggers);
}
bool PhysicsWorld::isSleeping(const Rigidbody& rb) const { return impl_->isSleeping(rb); }
void PhysicsWorld::wakeUp(Rigidbody& rb) { impl_->wakeUp(rb); }
int PhysicsWorld::objectsInPlay() { return impl_->objectsInPlay(); }
std::size_t PhysicsWorld::shapeCount() const { return impl_->shapes_.size(); }

}  // namespace engine
