#pragma once

// The state behind PhysicsWorld, shared by the files that each do one of its jobs:
// physics_world.cpp (setting Bullet up, registration, layers, the step), physics_world_pools.cpp
// (Bullet objects made once and reused, colliders attached to them), physics_world_sync.cpp
// (components into Bullet and bodies back), physics_world_triggers.cpp (trigger groups and their
// overlap tests), physics_world_contacts.cpp (contacts into calls to game code) and
// physics_world_queries.cpp. Nothing outside them includes this.

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/spare_lists.h"
#include "engine/physics/bullet.h"
#include "engine/physics/collision.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/force_mode.h"
#include "engine/physics/object_table.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody_constraints.h"
#include "engine/physics/shape_cache.h"
#include "engine/reflect/values.h"

namespace engine {

class Collider;
class GameObject;
class PhysicsWorld;
class Rigidbody;
class Transform;
class World;

// What a Bullet object stands for, in its user index 2; its user index is the slot.
constexpr int kColliderObject = 0;
constexpr int kBodyObject = 1;
constexpr int kGroupObject = 2;

// A slot for a new collider or body: a freed one when there is one, else a new one at the end.
template <class Slot>
int takeSlot(std::vector<Slot>& slots, std::vector<int>& freeSlots) {
    if (freeSlots.empty()) {
        slots.emplace_back();
        return static_cast<int>(slots.size()) - 1;
    }
    const int index = freeSlots.back();
    freeSlots.pop_back();
    return index;
}

struct PhysicsWorldImpl {
    PhysicsWorldImpl(PhysicsWorld& physics, World& owner);
    ~PhysicsWorldImpl();
    PhysicsWorldImpl(const PhysicsWorldImpl&) = delete;
    PhysicsWorldImpl& operator=(const PhysicsWorldImpl&) = delete;

    // Standalone: solid scenery, an object of its own. Child: a solid shape of a body's compound.
    // Grouped: a trigger, in the one compound of all triggers of its body (or, without a body,
    // of its object) on its layer, so that many triggers on one thing are one broadphase entry.
    enum class Role : std::uint8_t { None, Standalone, Child, Grouped };

    struct ColliderSlot {
        Collider* collider = nullptr;
        Ref<Collider> ref;  // made once, for the calls that must outlive the collider's stay
        std::uint32_t generation = 0;
        Role role = Role::None;
        int owner = -1;                       // body slot it moves with; -1 for static
        btCollisionObject* object = nullptr;  // Standalone
        int group = -1;                       // Grouped: the group and the child index in it
        int child = -1;
        btCollisionShape* shape = nullptr;
        ShapeDesc desc;
        int layer = 0;
        bool trigger = false;
        std::uint32_t objectId = 0;
        // Standalone: world pose in Bullet; Child: pose within the body; Grouped: pose within the
        // group's anchor.
        glm::vec3 pos{0.f};
        glm::quat rot{1.f, 0.f, 0.f, 0.f};
        // What pos, rot and owner were derived from: the pose versions of the collider's
        // transform and of its body's, the bodies' epoch and the collider's centre. While they
        // hold, neither the pose nor the owner can differ and the sync skips working them out.
        // A version of 0: never derived.
        glm::vec3 center{0.f};
        std::uint32_t poseVersion = 0;
        std::uint32_t bodyPoseVersion = 0;
        std::uint32_t bodiesEpoch = 0;
    };
    struct TriggerGroup {
        btCollisionObject* object = nullptr;  // null while the slot is free
        btCompoundShape* compound = nullptr;
        std::vector<int> members;  // collider slots in compound order
        int owner = -1;            // body slot, or -1 for the triggers of one object
        std::uint32_t objectId = 0;
        int layer = 0;
        const Transform* anchor = nullptr;  // without a body: the object the triggers are on
        glm::vec3 pos{0.f};
        glm::quat rot{1.f, 0.f, 0.f, 0.f};
        bool placed = false;    // in Bullet with its shape and pairs
        bool reshaped = false;  // members came, went or moved within it
    };
    struct BodySlot {
        Rigidbody* rb = nullptr;
        Ref<Rigidbody> ref;
        std::uint32_t generation = 0;
        const GameObject* object = nullptr;
        btRigidBody* body = nullptr;
        btCompoundShape* compound = nullptr;
        std::vector<int> children;  // solid collider slots in compound order
        // A body of one collider uses that collider's shape directly, placed at the shape's pose
        // within the body: Bullet's compound shapes allocate while they touch anything, and the
        // centre of mass belongs at the shape's centre anyway.
        bool direct = false;
        bool shapeMoved = false;
        glm::vec3 shapePos{0.f};
        glm::quat shapeRot{1.f, 0.f, 0.f, 0.f};
        bool rebuild = true;
        bool inWorld = false;
        bool swept = false;  // moved by movePosition/moveRotation this step
        bool kinematic = false;
        int layer = 0;
        float mass = -1.f;
        glm::vec3 gravity{0.f};
        RigidbodyConstraints constraints = RigidbodyConstraints::None;
        // What a dynamic body moved with going into the step: contacts report impact speeds, and
        // by the time they are read the solver has already stopped the body.
        glm::vec3 velocityIn{0.f};
        glm::vec3 spinIn{0.f};
        // What the last pull wrote into the component: a different value there is a game write.
        glm::vec3 velocityOut{0.f};
        glm::vec3 spinOut{0.f};
        bool asleep = false;  // asleep after the last step
        glm::vec3 pos{0.f};   // the transform's pose when Bullet and the transform last agreed
        glm::quat rot{1.f, 0.f, 0.f, 0.f};
    };
    // A contact call waiting to go out after a step, beside its event in the tracker: what must
    // be known of it before the first call can change anything.
    struct Pending {
        std::uint32_t genA, genB;
        Collider* a;  // an exit's colliders may have left the world by the time it goes out
        Collider* b;
        Rigidbody* bodyA;
        Rigidbody* bodyB;
        int contacts;  // a solid enter's, in enterContacts_; -1 for others
        bool unheard;  // a stay neither side has a hook for
    };
    // A solid enter's contacts as seen from a; normals point from b towards a.
    struct EnterContacts {
        std::uint8_t count = 0;
        std::array<ContactPoint, Collision::kMaxContacts> points;
        glm::vec3 relativeVelocity{0.f};  // velocity of b minus velocity of a
    };
    // An exit owed to the survivor of a pair whose other collider left.
    struct Farewell {
        bool trigger;
        Ref<Collider> survivor, gone;
        Ref<Rigidbody> survivorBody, goneBody;
    };

    // ---- physics_world.cpp: registration, layers, scene life, the step
    void addCollider(Collider& c);
    void removeCollider(Collider& c, bool notify);
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    void ignoreLayerCollision(int a, int b, bool ignore);
    bool getIgnoreLayerCollision(int a, int b) const;
    void sceneLoaded();
    void sceneUnloading();
    void physicsStep(float dt);
    bool isSleeping(const Rigidbody& rb) const;
    void wakeUp(Rigidbody& rb);
    int objectsInPlay();
    bool pairAllowed(const btCollisionObject* x, const btCollisionObject* y) const;
    const Ref<Rigidbody>& bodyRefOf(int colliderSlot) const;

    // ---- physics_world_pools.cpp
    btCollisionObject* takeObject();
    btRigidBody* takeBody();
    void park(btCollisionObject* o);
    void refresh(btCollisionObject* o);
    void wakeAround(const btCollisionObject* o);
    void freeBodyObjects(BodySlot& b);
    void detach(ColliderSlot& c);
    void attach(int index, const glm::vec3& pos, const glm::quat& rot);

    // ---- physics_world_sync.cpp
    // Brings Bullet up to date with the components; `stepping` also feeds velocities and forces.
    void sync(bool stepping, float dt);
    void syncForQuery();
    void syncCollider(int index, bool stepping);
    void rebuildBody(int index);
    void applyMass(BodySlot& b);
    static btTransform bodyTransform(const BodySlot& b, const glm::vec3& pos, const glm::quat& rot);
    void pushBody(BodySlot& b, bool stepping, float dt);
    void pullBody(BodySlot& b);
    int ownerOf(const Collider& c) const;

    // ---- physics_world_triggers.cpp
    void joinGroup(int colliderSlot);
    void leaveGroup(ColliderSlot& c);
    void syncGroups();
    const Transform& anchorOf(const TriggerGroup& g) const;
    // Sends trigger pairs to testTriggerPair and the rest to Bullet's contact algorithms.
    std::unique_ptr<btCollisionDispatcher> makeDispatcher();
    void testTriggerPair(btBroadphasePair& pair);
    void findTriggerHits(const btCollisionObject* a, const btCollisionObject* b);

    // ---- physics_world_contacts.cpp
    void collectContacts();
    void readContacts(const Touch& touch, EnterContacts& out) const;
    static bool combineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* a,
                                 int partA, int indexA, const btCollisionObjectWrapper* b,
                                 int partB, int indexB);
    void dispatch();
    void sendFarewells();
    // Whether any component the calls to `self` go to has `hook`, as the objects stand now.
    static bool hears(const Collider& self, const Rigidbody* selfBody, std::uint8_t hook);
    template <class F>
    void forEachReceiver(Collider& self, Rigidbody* selfBody, std::uint8_t hook, F&& f);
    void sendTrigger(ContactTracker::Kind kind, Collider& self, Rigidbody* selfBody,
                     Collider& other);
    void sendCollision(bool enter, Collider& self, Rigidbody* selfBody, Collision& collision);

    // ---- physics_world_queries.cpp
    void overlapSphere(const glm::vec3& centre, float radius, LayerMask mask,
                       QueryTriggerInteraction triggers, std::vector<Collider*>& out);
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 LayerMask mask, QueryTriggerInteraction triggers, RaycastHit* hit);
    bool objectOverlapsSphere(const GameObject& object, const glm::vec3& centre, float radius,
                              LayerMask mask, QueryTriggerInteraction triggers);
    // The Bullet object a collider is part of; null while it takes no part.
    btCollisionObject* bulletObjectOf(const ColliderSlot& c) const;
    // The collider's own shape within that object, and where it is in the world.
    btTransform worldPoseOf(const ColliderSlot& c, const btCollisionObject& o) const;
    bool queryAccepts(int slot, LayerMask mask, QueryTriggerInteraction triggers) const;
    bool queryMayHit(const btCollisionObject* o, LayerMask mask,
                     QueryTriggerInteraction triggers) const;

    // ---- asked by every job, in their inner loops
    // Every change to a Bullet object's pose, shape or members is marked, whether sync made it or
    // the step moved a body, so that a trigger pair neither side of which changed since it was
    // last tested can take its hits from the step before.
    void changed(btCollisionObject* o) { o->setUserIndex3(static_cast<int>(detections_ + 1)); }
    bool unchangedSinceLastStep(const btCollisionObject* o) const {
        return o->getUserIndex3() < detections_;
    }
    int findBody(const GameObject* object) const { return bodyOf_.find(object); }
    Rigidbody* bodyOfSlot(int colliderSlot) const {
        const int owner = colliders_[static_cast<std::size_t>(colliderSlot)].owner;
        return owner >= 0 ? bodies_[static_cast<std::size_t>(owner)].rb : nullptr;
    }
    // The collider slot a Bullet object (and compound child index) stands for; -1 when none.
    int slotOf(const btCollisionObject* o, int childIndex) const {
        if (o->getUserIndex() < 0) return -1;
        if (o->getUserIndex2() == kBodyObject) {
            const BodySlot& b = bodies_[static_cast<std::size_t>(o->getUserIndex())];
            if (b.children.empty()) return -1;
            if (childIndex < 0 || childIndex >= static_cast<int>(b.children.size())) childIndex = 0;
            return b.children[static_cast<std::size_t>(childIndex)];
        }
        if (o->getUserIndex2() == kGroupObject) {
            const TriggerGroup& g = groups_[static_cast<std::size_t>(o->getUserIndex())];
            if (childIndex < 0 || childIndex >= static_cast<int>(g.members.size())) return -1;
            return g.members[static_cast<std::size_t>(childIndex)];
        }
        const int slot = o->getUserIndex();
        return slot >= 0 && colliders_[static_cast<std::size_t>(slot)].collider ? slot : -1;
    }

    PhysicsWorld& physics_;
    World& owner_;
    btCollisionConfiguration* config_;  // shared by every world
    // A ball against a box: the two orders of the pair.
    std::unique_ptr<btCollisionAlgorithmCreateFunc> sphereBox_, boxSphere_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    ShapeCache shapes_;

    // Bullet objects are made once and reused: a collider that comes and goes (a projectile) does
    // not allocate in Bullet after the first. Spare objects stay in Bullet's world, parked far away
    // with a placeholder shape and no pairs, since adding an object to the world allocates its
    // broadphase entry.
    std::unique_ptr<btCollisionShape> parkedShape_;
    int parkedCount_ = 0;
    std::vector<std::unique_ptr<btCollisionObject>> objectPool_;
    std::vector<btCollisionObject*> freeObjects_;
    std::vector<std::unique_ptr<btRigidBody>> bodyPool_;
    std::vector<btRigidBody*> freeBodies_;
    std::vector<std::unique_ptr<btCompoundShape>> compoundPool_;
    std::vector<btCompoundShape*> freeCompounds_;

    std::vector<ColliderSlot> colliders_;
    std::vector<int> freeColliderSlots_;
    std::vector<BodySlot> bodies_;
    std::vector<int> freeBodySlots_;
    ObjectTable bodyOf_;  // body slot by object
    // Collider slots by object, sorted by object, for questions about one object's colliders.
    std::vector<std::pair<const GameObject*, int>> collidersOf_;
    std::vector<TriggerGroup> groups_;
    std::vector<int> freeGroups_;
    std::vector<std::unique_ptr<btCompoundShape>> groupCompoundPool_;
    std::vector<btCompoundShape*> freeGroupCompounds_;
    // Lists for new body and group slots, stocked when a level loads.
    SpareLists<int> spareChildLists_{4}, spareMemberLists_{4};
    std::vector<const btDbvtNode*> treeStack_;  // box tree walks of trigger tests and queries

    // Trigger pairs found overlapping in this step: objects and the compound child of each.
    struct TriggerHit {
        const btCollisionObject* a;
        int childA;
        const btCollisionObject* b;
        int childB;
    };
    std::vector<TriggerHit> triggerHits_;
    std::vector<TriggerHit> lastTriggerHits_;
    // A trigger pair tested in a step, and where its hits are in that step's list. The pair keeps
    // the index of its entry, so that the next step finds it without a search.
    struct TestedPair {
        const btCollisionObject* a;
        const btCollisionObject* b;
        std::uint32_t first;
        std::uint32_t count;
    };
    std::vector<TestedPair> testedPairs_;
    std::vector<TestedPair> lastTestedPairs_;
    ContactTracker tracker_;
    std::vector<Pending> pending_;
    std::vector<EnterContacts> enterContacts_;
    std::vector<Touch> removedTouches_;
    std::vector<Farewell> farewells_;
    std::vector<ShapeDesc> releaseLater_;
    bool sendingFarewells_ = false;
    bool silent_ = false;  // the scene is being torn down: nobody is told of anything

    glm::vec3 gravity_{0.f, -9.81f, 0.f};
    std::array<std::uint32_t, 32> collidesWith_;
    bool refilter_ = false;  // the layer matrix changed: every pair must be found again
    bool structureChanged_ = true;
    std::uint32_t bodiesEpoch_ = 1;  // raised whenever a body comes or goes
    long syncedFrame_ = -2;
    long syncedStep_ = -1;
    long stepCount_ = 0;
    long detections_ = 0;  // Bullet steps taken: each finds the overlaps once
};

}  // namespace engine
