/*
 * Moves agents over one navigation mesh with a Detour crowd and skips the step while nothing could
 * move. Calls that alter the crowd set changed_, which forces the next step. Once nothing has
 * changed since the last step, atRest examines the agents and remembers a positive answer in
 * rested_, so a quiet crowd costs only flag tests. Before a real step the avoidance gate sets each
 * agent's avoidance flag.
 */
#include "engine/nav/nav_crowd.h"

#include <DetourCommon.h>

#include <algorithm>
#include <stdexcept>

#include "engine/nav/nav_mesh.h"

namespace engine {

namespace {
glm::vec3 toVec(const float* v) { return glm::vec3(v[0], v[1], v[2]); }

// A step still nudges an agent this close to an edge of the mesh, even one without a goal.
constexpr float kEdgeTouch = 0.01f;

// Avoidance is switched per step (see update), so it is no part of an agent's shape.
bool sameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
    // paramsFor sets the avoidance bit every time while the gate may have cleared it; comparing it
    // would make an unchanged agent look reshaped.
    const unsigned char shaped = static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
    return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
           a.maxSpeed == b.maxSpeed && a.collisionQueryRange == b.collisionQueryRange &&
           a.pathOptimizationRange == b.pathOptimizationRange &&
           a.separationWeight == b.separationWeight &&
           (a.updateFlags & shaped) == (b.updateFlags & shaped) &&
           a.obstacleAvoidanceType == b.obstacleAvoidanceType &&
           a.queryFilterType == b.queryFilterType;
}

// Tests for exactly zero velocity, so an agent still braking keeps the crowd stepping until it has
// really stopped.
bool standsStill(const dtCrowdAgent& a) {
    if (a.state != DT_CROWDAGENT_STATE_WALKING || !NavAvoidanceGate::wantsNoVelocity(a) ||
        dtVlenSqr(a.vel) != 0.f)
        return false;
    // Past this the crowd gathers the agent's surroundings anew.
    const float refresh = a.params.collisionQueryRange * 0.25f;
    // With radius 0.5 the query range is 6, so the limit is 1.5 from where the segments were
    // gathered.
    if (dtVdist2DSqr(a.npos, a.boundary.getCenter()) > dtSqr(refresh)) return false;
    for (int i = 0; i < a.boundary.getSegmentCount(); ++i) {
        const float* s = a.boundary.getSegment(i);
        float t = 0.f;
        if (dtDistancePtSegSqr2D(a.npos, s, s + 3, t) < dtSqr(kEdgeTouch)) return false;
    }
    return true;
}
}  // namespace

// The gate gets the crowd's own limits because its grid must match the crowd's. Detour keeps a
// pointer to the mesh, so the mesh must outlive this object.
NavCrowd::NavCrowd(const NavMesh& mesh)
    : mesh_(mesh), crowd_(dtAllocCrowd()), avoidance_(mesh.detour(), kMaxAgents, kMaxAgentRadius) {
    if (!crowd_ || !crowd_->init(kMaxAgents, kMaxAgentRadius, &mesh.detour()))
        throw std::runtime_error("out of memory for the navigation crowd");
    *crowd_->getEditableFilter(0) = mesh.filter();
}

NavCrowd::~NavCrowd() { dtFreeCrowd(crowd_); }

dtCrowdAgentParams NavCrowd::paramsFor(const AgentShape& shape) const {
    dtCrowdAgentParams p{};
    // The upper limit is the radius the crowd and the gate were set up for; the lower one keeps
    // the ranges derived below above zero.
    p.radius = std::clamp(shape.radius, 0.01f, kMaxAgentRadius);
    p.height = std::max(shape.height, 0.01f);
    p.maxAcceleration = std::max(shape.acceleration, 0.f);
    p.maxSpeed = std::max(shape.speed, 0.f);
    p.collisionQueryRange = p.radius * 12.f;
    p.pathOptimizationRange = p.radius * 30.f;
    p.separationWeight = 2.f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
}

int NavCrowd::add(const glm::vec3& position, const AgentShape& shape) {
    const dtCrowdAgentParams p = paramsFor(shape);
    changed_ = true;
    // Detour answers -1 when no slot is free, so check the result before using it as a slot.
    return crowd_->addAgent(&position.x, &p);
}

void NavCrowd::remove(int slot) {
    changed_ = true;
    crowd_->removeAgent(slot);
}

void NavCrowd::reshape(int slot, const AgentShape& shape) {
    const dtCrowdAgentParams p = paramsFor(shape);
    // Asked every frame; the same shape again is no change.
    if (sameParams(p, crowd_->getAgent(slot)->params)) return;
    changed_ = true;
    crowd_->updateAgentParameters(slot, &p);
}

bool NavCrowd::moveTo(int slot, const glm::vec3& target) {
    glm::vec3 onMesh;
    dtPolyRef poly = 0;
    // On failure the agent keeps its earlier goal, and changed_ stays as it was.
    if (!mesh_.nearestPoint(target, onMesh, &poly)) return false;
    changed_ = true;
    // Only files the request; Detour searches for the path during later steps, so skipping those
    // would leave the agent standing.
    return crowd_->requestMoveTarget(slot, poly, &onMesh.x);
}

void NavCrowd::halt(int slot) {
    changed_ = true;
    // Detour zeroes the desired velocity here, and the following steps brake the agent within its
    // acceleration.
    crowd_->resetMoveTarget(slot);
}

void NavCrowd::update(float dt) {
    if (atRest()) return;
    const int count = crowd_->getActiveAgents(active_.data(), kMaxAgents);
    avoidance_.apply(*crowd_, active_.data(), count);
    crowd_->update(dt, nullptr);
    // Both are cleared after the step, as it may have moved agents: the next call has to look at
    // them again.
    changed_ = false;
    rested_ = false;
}

bool NavCrowd::atRest() {
    if (changed_) return rested_ = false;
    if (rested_) return true;
    const int count = crowd_->getActiveAgents(active_.data(), kMaxAgents);
    for (int i = 0; i < count; ++i)
        if (!standsStill(*active_[static_cast<std::size_t>(i)])) return false;
    // Overlapping agents are pushed apart even without goals, so they are not at rest: two of
    // radius 0.5 must be more than 1 apart. The pairs are compared only once every agent stands
    // still by itself.
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j) {
            const dtCrowdAgent& a = *active_[static_cast<std::size_t>(i)];
            const dtCrowdAgent& b = *active_[static_cast<std::size_t>(j)];
            if (dtVdist2DSqr(a.npos, b.npos) <= dtSqr(a.params.radius + b.params.radius))
                return false;
        }
    return rested_ = true;
}

glm::vec3 NavCrowd::position(int slot) const { return toVec(crowd_->getAgent(slot)->npos); }

glm::vec3 NavCrowd::velocity(int slot) const { return toVec(crowd_->getAgent(slot)->vel); }

// Adds up the legs through the corners Detour found in the last step, then a straight line to the
// target. From (0,0,0) by corners (3,0,0) and (3,0,4) to (3,0,10) that is 3 + 4 + 6 = 13. Detour
// keeps only the next few corners, so a way that bends further on measures short.
float NavCrowd::remainingDistance(int slot, const glm::vec3& target) const {
    const dtCrowdAgent* a = crowd_->getAgent(slot);
    glm::vec3 from = toVec(a->npos);
    float length = 0.f;
    for (int i = 0; i < a->ncorners; ++i) {
        const glm::vec3 corner = toVec(&a->cornerVerts[3 * i]);
        length += glm::length(corner - from);
        from = corner;
    }
    return length + glm::length(target - from);
}

}  // namespace engine
