#include "engine/nav/nav_avoidance_gate.h"

#include <DetourCommon.h>
#include <DetourMath.h>

#include <stdexcept>

namespace engine {

namespace {
// As the crowd's own neighbour search: it looks at no more of the agents its grid returns.
constexpr int kMaxNeighbourCandidates = 32;
}  // namespace

NavAvoidanceGate::NavAvoidanceGate(const dtNavMesh& mesh, int maxAgents, float maxAgentRadius)
    : query_(dtAllocNavMeshQuery()), grid_(dtAllocProximityGrid()) {
    // The crowd's grid is laid out so; the same cells give the same candidates in the same order.
    if (!query_ || dtStatusFailed(query_->init(&mesh, 64)) || !grid_ ||
        !grid_->init(maxAgents * 4, maxAgentRadius * 3)) {
        dtFreeNavMeshQuery(query_);
        dtFreeProximityGrid(grid_);
        throw std::runtime_error("out of memory for the navigation crowd");
    }
}

NavAvoidanceGate::~NavAvoidanceGate() {
    dtFreeProximityGrid(grid_);
    dtFreeNavMeshQuery(query_);
}

void NavAvoidanceGate::apply(const dtCrowd& crowd, dtCrowdAgent* const* agents, int count) {
    grid_->clear();
    for (int i = 0; i < count; ++i) {
        const float* p = agents[i]->npos;
        const float r = agents[i]->params.radius;
        grid_->addItem(static_cast<unsigned short>(i), p[0] - r, p[2] - r, p[0] + r, p[2] + r);
    }
    for (int i = 0; i < count; ++i) {
        dtCrowdAgent& a = *agents[i];
        if (!wantsNoVelocity(a) && hasSomethingToAvoid(crowd, a, agents))
            a.params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        else
            a.params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
    }
}

bool NavAvoidanceGate::wantsNoVelocity(const dtCrowdAgent& a) {
    return a.targetState == DT_CROWDAGENT_TARGET_NONE && a.dvel[0] == 0.f && a.dvel[1] == 0.f &&
           a.dvel[2] == 0.f;
}

bool NavAvoidanceGate::hasSomethingToAvoid(const dtCrowd& crowd, dtCrowdAgent& a,
                                           dtCrowdAgent* const* agents) {
    // Only walking agents are steered at all.
    if (a.state != DT_CROWDAGENT_STATE_WALKING) return false;
    const float range = a.params.collisionQueryRange;
    const dtQueryFilter* filter = crowd.getFilter(a.params.queryFilterType);
    // The wall segments near the agent, gathered anew where the step would gather them: once
    // the agent has walked a quarter of its range from where they were gathered, or their
    // polygons went. The step then finds them fresh and keeps them.
    if (dtVdist2DSqr(a.npos, a.boundary.getCenter()) > dtSqr(range * 0.25f) ||
        !a.boundary.isValid(query_, filter))
        a.boundary.update(a.corridor.getFirstPoly(), a.npos, range, query_, filter);
    // A segment counts as the step counts it: only one the agent stands in front of.
    for (int j = 0; j < a.boundary.getSegmentCount(); ++j) {
        const float* s = a.boundary.getSegment(j);
        if (dtTriArea2D(a.npos, s, s + 3) >= 0.f) return true;
    }
    unsigned short ids[kMaxNeighbourCandidates];
    const int n = grid_->queryItems(a.npos[0] - range, a.npos[2] - range, a.npos[0] + range,
                                    a.npos[2] + range, ids, kMaxNeighbourCandidates);
    for (int k = 0; k < n; ++k) {
        const dtCrowdAgent& b = *agents[ids[k]];
        if (&b == &a) continue;
        if (dtMathFabsf(a.npos[1] - b.npos[1]) >= (a.params.height + b.params.height) * 0.5f)
            continue;
        if (dtVdist2DSqr(a.npos, b.npos) <= dtSqr(range)) return true;
    }
    return false;
}

}  // namespace engine
