#include "engine/nav/nav_crowd.h"

#include <algorithm>
#include <stdexcept>

#include "engine/nav/nav_mesh.h"

namespace engine {

namespace {
glm::vec3 toVec(const float* v) { return glm::vec3(v[0], v[1], v[2]); }
}  // namespace

NavCrowd::NavCrowd(NavMesh& mesh) : mesh_(mesh), crowd_(dtAllocCrowd()) {
    if (!crowd_ || !crowd_->init(kMaxAgents, kMaxAgentRadius, &mesh.detour()))
        throw std::runtime_error("out of memory for the navigation crowd");
    *crowd_->getEditableFilter(0) = mesh.filter();
}

NavCrowd::~NavCrowd() { dtFreeCrowd(crowd_); }

dtCrowdAgentParams NavCrowd::paramsFor(const AgentShape& shape) const {
    dtCrowdAgentParams p{};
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
    return crowd_->addAgent(&position.x, &p);
}

void NavCrowd::remove(int slot) { crowd_->removeAgent(slot); }

void NavCrowd::reshape(int slot, const AgentShape& shape) {
    const dtCrowdAgentParams p = paramsFor(shape);
    crowd_->updateAgentParameters(slot, &p);
}

bool NavCrowd::moveTo(int slot, const glm::vec3& target) {
    glm::vec3 onMesh;
    dtPolyRef poly = 0;
    if (!mesh_.nearestPoint(target, onMesh, &poly)) return false;
    return crowd_->requestMoveTarget(slot, poly, &onMesh.x);
}

void NavCrowd::halt(int slot) { crowd_->resetMoveTarget(slot); }

void NavCrowd::update(float dt) { crowd_->update(dt, nullptr); }

glm::vec3 NavCrowd::position(int slot) const { return toVec(crowd_->getAgent(slot)->npos); }

glm::vec3 NavCrowd::velocity(int slot) const { return toVec(crowd_->getAgent(slot)->vel); }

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
