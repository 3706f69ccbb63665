#include "engine/physics/physics_world.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/mesh/mesh_registry.h"
#include "engine/physics/bullet.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {
const ModuleRegistration physicsModule("physics",
                                       [](World& w) { return std::make_unique<PhysicsWorld>(w); });

constexpr std::size_t kReserve = 1024;
// Body and trigger group slots a level is given room for beyond twice what it starts with.
constexpr std::size_t kSpareSlots = 64;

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

// Bullet's collision configuration keeps nothing of one world: the makers of its collision
// algorithms and the pools that manifolds and algorithms are drawn from and handed back to, by
// whichever world. Making one fills its pools, a few milliseconds of a level's load at Bullet's
// 4,096 of each, so the worlds of a process share one, made with the first and kept until the
// process ends. The busiest content (the stress scene, the armies) peaks at 600 manifolds and as
// many algorithms, levels at under 200; past the pools Bullet takes them from the heap.
btCollisionConfiguration* sharedCollisionConfiguration() {
    static btCollisionConfiguration* const config = [] {
        btDefaultCollisionConstructionInfo sizes;
        sizes.m_defaultMaxPersistentManifoldPoolSize = 1024;
        sizes.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
        return new btDefaultCollisionConfiguration(sizes);
    }();
    return config;
}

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

}  // namespace

PhysicsWorldImpl::PhysicsWorldImpl(PhysicsWorld& physics, World& owner)
    : physics_(physics),
      owner_(owner),
      config_(sharedCollisionConfiguration()),
      sphereBox_(std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>()),
      boxSphere_(std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>()),
      dispatcher_(makeDispatcher()),
      broadphase_(makeBroadphase()),
      solver_(std::make_unique<PooledSolver>(static_cast<int>(kReserve))),
      world_(std::make_unique<SleepingWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                             config_, 4 * kReserve)),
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
    // Level 5 has over a thousand trigger pairs at once as a castle falls.
    triggerHits_.reserve(2 * kReserve);
    lastTriggerHits_.reserve(2 * kReserve);
    testedPairs_.reserve(2 * kReserve);
    lastTestedPairs_.reserve(2 * kReserve);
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
    if (b.children.capacity() == 0) b.children = spareChildLists_.take();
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
    ++bodiesEpoch_;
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
    ++bodiesEpoch_;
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
    // Room for as many bodies and trigger groups again as the level starts with, and for some
    // more: every time more lived at once than ever before (drops, shots, units), a new slot's
    // lists and a group's compound came from the heap mid-round. Groups form at the first step,
    // after this, and need theirs too; each trigger makes at most one, so the level's triggers
    // stand for them.
    std::size_t triggers = 0;
    for (const ColliderSlot& c : colliders_) triggers += c.collider && c.collider->isTrigger;
    spareChildLists_.stock(bodies_.size() + kSpareSlots);
    spareMemberLists_.stock(2 * triggers + kSpareSlots);
    while (freeGroupCompounds_.size() < 2 * triggers + kSpareSlots) {
        groupCompoundPool_.push_back(std::make_unique<btCompoundShape>(true, 4));
        freeGroupCompounds_.push_back(groupCompoundPool_.back().get());
    }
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
