// Armies at scale: the stress content (stress_content.h) with 100 and with 200 units walking a
// baked navigation mesh beside it, looking around every 0.3 s and steering round each other.
// Every hundred units have a 60 x 60 field of their own, two armies of 50 patrolling from end to
// end through a gap in a wall across it, so 200 units are as crowded as 100 and a unit's cost
// should not grow with their number.
//
// The floor does the same work by bare Bullet and Detour calls: a DetourCrowd with the engine's
// agent parameters on the same mesh (sampling to avoid others only where an agent has something
// within range to avoid, as the engine's crowd decides it), a trigger capsule per unit in the
// stress floor's Bullet world, and vision as plain Bullet queries (a sphere contact test, a cone
// and a ray) with the same rules of keeping and picking a target.
//
// Units look around on the same frame every 0.3 s, so the figures are mean frame times: the
// median would leave the looking out. Targets: the game within 1.25x the floor at 100 and at
// 200 units, and a unit's cost at 200 (mean frame less that of the content without units,
// shared out) within 1.2x its cost at 100. A unit's cost is also set beside the floor's.
#include <DetourCrowd.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_avoidance_gate.h"
#include "engine/nav/nav_crowd.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_cache.h"
#include "engine/nav/nav_mesh_settings.h"
#include "engine/nav/navigation_module.h"
#include "engine/physics/capsule_collider.h"
#include "frame_timing.h"
#include "game/ai/ai_vision.h"
#include "stress_content.h"

namespace {

using frame_timing::Figures;

constexpr int kWarmUpFrames = 300;
constexpr int kFrames = 1200;
constexpr double kTarget = 1.25;
constexpr double kGrowthTarget = 1.2;

constexpr int kUnitsPerField = 100;
constexpr int kUnitsPerSide = kUnitsPerField / 2;
constexpr float kFieldSize = 60.f;
constexpr int kArmyLayers[2] = {10, 11};
constexpr int kWallLayer = 12;

constexpr float kUnitSpeed = 2.4f;
constexpr float kUnitRadius = 0.5f;
constexpr float kUnitHeight = 2.f;
constexpr float kAcceleration = 8.f;
constexpr float kAngularSpeed = 120.f;  // degrees per second
constexpr float kVisionRadius = 8.f;
constexpr float kVisionAngle = 160.f;
constexpr float kAttackRange = 1.6f;
constexpr float kVisionInterval = 0.3f;
// A patrolling unit turns back this far from its end, before it would brake.
constexpr float kTurnAround = 1.5f;

// The fields lie beside the stress content's 80 x 80 ground, one after the other along z.
glm::vec3 fieldCentre(int field) { return {72.f, 0.f, -31.f + 62.f * static_cast<float>(field)}; }

struct UnitPlan {
    int side = 0;
    glm::vec3 start{0.f};
    glm::vec3 ends[2];  // the far end first
};

// Unit i: the two armies of its field stand in rows of ten at their own ends, 3 m apart across
// and 1.5 m deep, and patrol along their own column.
UnitPlan unitPlan(int unit) {
    const int i = unit % kUnitsPerField;
    const int side = i / kUnitsPerSide;
    const int k = i % kUnitsPerSide;
    const glm::vec3 c = fieldCentre(unit / kUnitsPerField);
    const float x = c.x - 13.5f + 3.f * static_cast<float>(k % 10);
    const float sign = side == 0 ? 1.f : -1.f;
    const float z = c.z + sign * (20.f + 1.5f * static_cast<float>(k / 10));
    return {side, {x, 0.f, z}, {{x, 0.f, c.z - sign * 25.f}, {x, 0.f, c.z + sign * 25.f}}};
}

float flatDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// A field's ground, and the wall across it with a 16 m gap in the middle.
struct Block {
    glm::vec3 centre, size;
};
std::vector<Block> fieldScenery(int fields) {
    std::vector<Block> blocks;
    for (int f = 0; f < fields; ++f) {
        const glm::vec3 c = fieldCentre(f);
        blocks.push_back({c + glm::vec3(0.f, -0.5f, 0.f), {kFieldSize, 1.f, kFieldSize}});
        for (float x : {-19.f, 19.f})
            blocks.push_back({c + glm::vec3(x, 1.f, 0.f), {22.f, 2.f, 1.f}});
    }
    return blocks;
}
bool isWall(const Block& b) { return b.centre.y > 0.f; }

// ---- the game's components ---------------------------------------------------------------------

// Walks its unit to one end of its column and back, turning before it would brake.
class Patrol : public engine::Component {
  public:
    glm::vec3 ends[2];
    int leg = 0;

    void start() override {
        agent_ = getComponent<engine::NavAgent>();
        agent_->setDestination(ends[leg]);
    }
    void update() override {
        if (flatDistance(transform().position(), ends[leg]) > kTurnAround) return;
        leg ^= 1;
        agent_->setDestination(ends[leg]);
    }

  private:
    engine::NavAgent* agent_ = nullptr;
};

void addScenery(engine::Scene& scene, int fields) {
    for (const Block& b : fieldScenery(fields)) {
        auto& o = scene.createObject(isWall(b) ? "Wall" : "Field");
        if (isWall(b)) o.layer = kWallLayer;
        o.transform().setPosition(b.centre);
        o.addComponent<engine::BoxCollider>().size = b.size;
    }
}

struct GameArmies {
    stress::GameSiege siege;
    std::vector<game::AISystem::AIVision*> visions;

    explicit GameArmies(int units) {
        engine::Scene& scene = siege.world.scene();
        addScenery(scene, units / kUnitsPerField);
        for (int u = 0; u < units; ++u) {
            const UnitPlan plan = unitPlan(u);
            auto& o = scene.createObject("Unit");
            o.layer = kArmyLayers[plan.side];
            o.transform().setPosition(plan.start);
            auto& vision = o.addComponent<game::AISystem::AIVision>();
            vision.visionRadius = kVisionRadius;
            vision.visionAngle = kVisionAngle;
            vision.attackRange = kAttackRange;
            vision.targetMask.bits = 1u << kArmyLayers[1 - plan.side];
            vision.obstructionMask.bits = 1u << kWallLayer;
            auto& agent = o.addComponent<engine::NavAgent>();
            agent.speed = kUnitSpeed;
            agent.radius = kUnitRadius;
            agent.acceleration = kAcceleration;
            agent.angularSpeed = kAngularSpeed;
            auto& body = o.addComponent<engine::CapsuleCollider>();
            body.isTrigger = true;
            body.radius = kUnitRadius;
            body.height = kUnitHeight;
            auto& patrol = o.addComponent<Patrol>();
            patrol.ends[0] = plan.ends[0];
            patrol.ends[1] = plan.ends[1];
            visions.push_back(&vision);
        }
        if (units > 0) siege.world.module<engine::NavigationModule>()->bake(scene);
    }
    void frame() { siege.frame(); }
    int seeing() const {
        int n = 0;
        for (const auto* v : visions) n += v->targetDetected ? 1 : 0;
        return n;
    }
};

// The mesh the game bakes for `fields` fields beside the stress content: the same bake, taken
// from the same cache.
std::shared_ptr<engine::NavMesh> bakeMesh(int fields) {
    stress::GameSiege siege;
    engine::Scene& scene = siege.world.scene();
    addScenery(scene, fields);
    const engine::NavBakeParams params = engine::NavMeshSettings::forScene(scene);
    const auto geometry = engine::NavGeometry::fromScene(scene, params.walkableLayers);
    std::string error;
    auto mesh = engine::NavMeshCache::instance().get(geometry, params, error);
    if (!mesh) std::fprintf(stderr, "armies: no navigation mesh: %s\n", error.c_str());
    return mesh;
}

// ---- the floor: bare Bullet and Detour
// -----------------------------------------------------------

// Collision groups of the floor's Bullet objects, past Bullet's own.
constexpr int kArmyGroups[2] = {1 << 6, 1 << 7};
constexpr int kWallGroup = 1 << 8;

struct BareArmies {
    struct Unit {
        int agent = -1;
        int side = 0;
        glm::vec3 ends[2];
        int leg = 0;
        float yaw = 0.f;
        int target = -1;
        bool detected = false;
        btCollisionObject* object = nullptr;
    };

    // Every enemy unit a probe touches, once each, in the order Bullet finds them.
    struct Candidates : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe = nullptr;
        std::vector<int>* out = nullptr;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            if (cp.getDistance() > 1e-4f) return 0;
            const btCollisionObject* o = w0->getCollisionObject() == probe
                                             ? w1->getCollisionObject()
                                             : w0->getCollisionObject();
            const int unit = o->getUserIndex();
            if (std::find(out->begin(), out->end(), unit) == out->end()) out->push_back(unit);
            return 0;
        }
    };
    struct Touch : btCollisionWorld::ContactResultCallback {
        bool found = false;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            found = found || cp.getDistance() <= 1e-4f;
            return 0;
        }
    };

    stress::BareSiege siege;
    std::shared_ptr<engine::NavMesh> mesh;
    dtCrowd* crowd = nullptr;
    std::unique_ptr<engine::NavAvoidanceGate> avoidance;
    std::vector<dtCrowdAgent*> active;
    btBoxShape groundShape{btVector3(0.5f * kFieldSize, 0.5f, 0.5f * kFieldSize)};
    btBoxShape wallShape{btVector3(11.f, 1.f, 0.5f)};
    btCapsuleShape unitShape{kUnitRadius, kUnitHeight - 2.f * kUnitRadius};
    btSphereShape visionShape{kVisionRadius};
    btSphereShape attackShape{kAttackRange};
    btCollisionObject visionProbe, attackProbe;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<Unit> units;
    std::vector<int> candidates;
    float visionClock = 0.f;

    BareArmies(int count, std::shared_ptr<engine::NavMesh> navMesh) : mesh(std::move(navMesh)) {
        visionProbe.setCollisionShape(&visionShape);
        attackProbe.setCollisionShape(&attackShape);
        candidates.reserve(64);
        if (count == 0) return;
        for (const Block& b : fieldScenery(count / kUnitsPerField)) {
            btCollisionObject& o = add(isWall(b) ? wallShape : groundShape, b.centre,
                                       btCollisionObject::CF_STATIC_OBJECT);
            siege.world.addCollisionObject(
                &o, isWall(b) ? kWallGroup : btBroadphaseProxy::DefaultFilter,
                btBroadphaseProxy::AllFilter);
        }
        crowd = dtAllocCrowd();
        crowd->init(engine::NavCrowd::kMaxAgents, engine::NavCrowd::kMaxAgentRadius,
                    &mesh->detour());
        *crowd->getEditableFilter(0) = mesh->filter();
        avoidance = std::make_unique<engine::NavAvoidanceGate>(
            mesh->detour(), engine::NavCrowd::kMaxAgents, engine::NavCrowd::kMaxAgentRadius);
        active.resize(engine::NavCrowd::kMaxAgents);
        dtCrowdAgentParams p{};
        p.radius = kUnitRadius;
        p.height = kUnitHeight;
        p.maxAcceleration = kAcceleration;
        p.maxSpeed = kUnitSpeed;
        p.collisionQueryRange = kUnitRadius * 12.f;
        p.pathOptimizationRange = kUnitRadius * 30.f;
        p.separationWeight = 2.f;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE |
                        DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
        for (int u = 0; u < count; ++u) {
            const UnitPlan plan = unitPlan(u);
            Unit unit;
            unit.side = plan.side;
            unit.ends[0] = plan.ends[0];
            unit.ends[1] = plan.ends[1];
            glm::vec3 at = plan.start;
            dtPolyRef ref = 0;
            nearest(plan.start, ref, at);
            unit.agent = crowd->addAgent(&at.x, &p);
            unit.object = &add(
                unitShape, at,
                btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            unit.object->setUserIndex(u);
            siege.world.addCollisionObject(unit.object, kArmyGroups[plan.side],
                                           btBroadphaseProxy::AllFilter);
            units.push_back(unit);
            walkTo(units.back(), units.back().ends[0]);
        }
    }
    ~BareArmies() {
        for (auto& o : objects) siege.world.removeCollisionObject(o.get());
        dtFreeCrowd(crowd);
    }
    BareArmies(const BareArmies&) = delete;
    BareArmies& operator=(const BareArmies&) = delete;

    btCollisionObject& add(btCollisionShape& shape, const glm::vec3& at, int flags) {
        objects.push_back(std::make_unique<btCollisionObject>());
        btCollisionObject& o = *objects.back();
        o.setCollisionShape(&shape);
        o.setCollisionFlags(flags);
        o.setWorldTransform(btTransform(btQuaternion::getIdentity(), engine::bt::toBt(at)));
        // Objects without a body sleep for good, as Bullet keeps static ones and the game keeps
        // its scenery and the triggers of units: pairs of them take no narrowphase.
        o.forceActivationState(ISLAND_SLEEPING);
        return o;
    }
    bool nearest(const glm::vec3& point, dtPolyRef& ref, glm::vec3& onMesh) const {
        const float box[3] = {engine::NavMesh::kSearchAcross, engine::NavMesh::kSearchUp,
                              engine::NavMesh::kSearchAcross};
        return dtStatusSucceed(crowd->getNavMeshQuery()->findNearestPoly(
                   &point.x, box, crowd->getFilter(0), &ref, &onMesh.x)) &&
               ref != 0;
    }
    void walkTo(const Unit& unit, const glm::vec3& end) {
        dtPolyRef ref = 0;
        glm::vec3 onMesh;
        if (nearest(end, ref, onMesh)) crowd->requestMoveTarget(unit.agent, ref, &onMesh.x);
    }
    glm::vec3 position(const Unit& unit) const {
        const float* p = crowd->getAgent(unit.agent)->npos;
        return {p[0], p[1], p[2]};
    }

    // Line of sight: nothing on the wall layer between the two.
    bool clear(const glm::vec3& from, const glm::vec3& to) {
        if (flatDistance(from, to) < 1e-6f) return true;
        btCollisionWorld::ClosestRayResultCallback ray(engine::bt::toBt(from),
                                                       engine::bt::toBt(to));
        ray.m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
        ray.m_collisionFilterMask = kWallGroup;
        siege.world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
        return !ray.hasHit();
    }
    bool inCone(const Unit& unit, const glm::vec3& from, const glm::vec3& to) const {
        glm::vec3 d = to - from;
        d.y = 0.f;
        const float length = glm::length(d);
        if (length < 1e-6f) return true;  // straight above or below: no angle to speak of
        const glm::vec3 forward(std::sin(unit.yaw), 0.f, std::cos(unit.yaw));
        return std::acos(std::clamp(glm::dot(forward, d / length), -1.f, 1.f)) <
               glm::radians(kVisionAngle * 0.5f);
    }

    // As the game's vision: keep a target still within attack range and in sight, else take the
    // last enemy the vision sphere finds if it stands in the cone and in sight.
    void look(Unit& unit) {
        const glm::vec3 at = position(unit);
        if (unit.target >= 0 && unit.detected) {
            const Unit& target = units[static_cast<std::size_t>(unit.target)];
            attackProbe.setWorldTransform(
                btTransform(btQuaternion::getIdentity(), engine::bt::toBt(at)));
            Touch touch;
            siege.world.contactPairTest(&attackProbe, target.object, touch);
            if (touch.found && clear(at, position(target))) return;
        }
        unit.target = -1;
        candidates.clear();
        visionProbe.setWorldTransform(
            btTransform(btQuaternion::getIdentity(), engine::bt::toBt(at)));
        Candidates found;
        found.probe = &visionProbe;
        found.out = &candidates;
        found.m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
        found.m_collisionFilterMask = kArmyGroups[1 - unit.side];
        siege.world.contactTest(&visionProbe, found);
        unit.detected = false;
        if (candidates.empty()) return;
        const int last = candidates.back();
        const glm::vec3 there = position(units[static_cast<std::size_t>(last)]);
        if (inCone(unit, at, there) && clear(at, there)) {
            unit.target = last;
            unit.detected = true;
        }
    }

    void frame() {
        constexpr float dt = stress::kFrameTime;
        if (crowd) {
            for (Unit& unit : units)
                if (flatDistance(position(unit), unit.ends[unit.leg]) <= kTurnAround) {
                    unit.leg ^= 1;
                    walkTo(unit, unit.ends[unit.leg]);
                }
            visionClock += dt;
            if (visionClock >= kVisionInterval) {
                visionClock -= kVisionInterval;
                for (Unit& unit : units) look(unit);
            }
            avoidance->apply(*crowd, active.data(),
                             crowd->getActiveAgents(active.data(), engine::NavCrowd::kMaxAgents));
            crowd->update(dt, nullptr);
            for (Unit& unit : units) {
                const float* v = crowd->getAgent(unit.agent)->vel;
                if (v[0] * v[0] + v[2] * v[2] >= 1e-4f) {
                    // Turns to face its walk at the unit's angular speed.
                    float turn = std::atan2(v[0], v[2]) - unit.yaw;
                    turn = std::remainder(turn, 2.f * glm::pi<float>());
                    const float most = glm::radians(kAngularSpeed) * dt;
                    unit.yaw += std::clamp(turn, -most, most);
                }
                unit.object->setWorldTransform(btTransform(
                    btQuaternion(btVector3(0, 1, 0), unit.yaw), engine::bt::toBt(position(unit))));
            }
        }
        siege.frame();
    }
    int seeing() const {
        int n = 0;
        for (const Unit& u : units) n += u.detected ? 1 : 0;
        return n;
    }
};

struct Run {
    Figures game, floor;
    int gameSeeing = 0, floorSeeing = 0;
};

Run run(int units) {
    Run r;
    {
        GameArmies armies(units);
        r.game = frame_timing::timeFrames(kWarmUpFrames, kFrames, [&] { armies.frame(); });
        r.gameSeeing = armies.seeing();
    }
    BareArmies bare(units, units > 0 ? bakeMesh(units / kUnitsPerField) : nullptr);
    r.floor = frame_timing::timeFrames(kWarmUpFrames, kFrames, [&] { bare.frame(); });
    benchmark::DoNotOptimize(bare.siege.overlaps);
    r.floorSeeing = bare.seeing();
    return r;
}

// Microseconds a unit adds to a frame.
double perUnitUs(const Figures& with, const Figures& without, int units) {
    return (with.mean - without.mean) * 1000.0 / units;
}

void BM_ArmiesOnTheStressContent(benchmark::State& state) {
    Run none, hundred, twoHundred;
    for (auto _ : state) {
        none = run(0);
        hundred = run(100);
        twoHundred = run(200);
    }
    const double gameUnit100 = perUnitUs(hundred.game, none.game, 100);
    const double gameUnit200 = perUnitUs(twoHundred.game, none.game, 200);
    const double floorUnit100 = perUnitUs(hundred.floor, none.floor, 100);
    const double floorUnit200 = perUnitUs(twoHundred.floor, none.floor, 200);
    state.counters["mean_ms_0"] = none.game.mean;
    state.counters["mean_ms_100"] = hundred.game.mean;
    state.counters["mean_ms_200"] = twoHundred.game.mean;
    state.counters["floor_mean_ms_0"] = none.floor.mean;
    state.counters["floor_mean_ms_100"] = hundred.floor.mean;
    state.counters["floor_mean_ms_200"] = twoHundred.floor.mean;
    state.counters["ratio_100"] = hundred.game.mean / hundred.floor.mean;
    state.counters["ratio_200"] = twoHundred.game.mean / twoHundred.floor.mean;
    state.counters["unit_us_100"] = gameUnit100;
    state.counters["unit_us_200"] = gameUnit200;
    state.counters["floor_unit_us_100"] = floorUnit100;
    state.counters["floor_unit_us_200"] = floorUnit200;
    state.counters["unit_ratio_100"] = gameUnit100 / floorUnit100;
    state.counters["unit_ratio_200"] = gameUnit200 / floorUnit200;
    state.counters["unit_cost_growth"] = gameUnit200 / gameUnit100;
    state.counters["seeing_200"] = twoHundred.gameSeeing;
    state.counters["floor_seeing_200"] = twoHundred.floorSeeing;
    for (const auto& [units, r] : {std::pair{100, hundred}, std::pair{200, twoHundred}})
        std::printf(
            "%d units on the stress content: mean %.3f ms (median %.3f, p95 %.3f, max %.3f), %d "
            "seeing a target; floor (bare Bullet and Detour): mean %.3f ms (median %.3f, p95 "
            "%.3f, max %.3f), %d seeing; ratio %.2fx (target <= %.2fx)\n",
            units, r.game.mean, r.game.median, r.game.p95, r.game.max, r.gameSeeing, r.floor.mean,
            r.floor.median, r.floor.p95, r.floor.max, r.floorSeeing, r.game.mean / r.floor.mean,
            kTarget);
    std::printf(
        "a unit's cost a frame: %.2f us at 100, %.2f us at 200 (%.2fx, target <= %.2fx); floor "
        "%.2f us and %.2f us; without units %.3f ms, floor %.3f ms\n",
        gameUnit100, gameUnit200, gameUnit200 / gameUnit100, kGrowthTarget, floorUnit100,
        floorUnit200, none.game.mean, none.floor.mean);
}
BENCHMARK(BM_ArmiesOnTheStressContent)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
