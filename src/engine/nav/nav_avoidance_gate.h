#pragma once

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <DetourProximityGrid.h>

namespace engine {

// Decides before each crowd step which agents sample velocities to get round others. Detour's
// sampling moves an agent off its desired velocity even with nothing near it, and it is most of a
// walking agent's cost; an agent with no neighbour and no wall segment within its avoidance range
// walks its desired velocity instead. The test sees what the step will see: the agents where
// they stand now, and the wall segments the step would gather, gathered here first.
class NavAvoidanceGate {
  public:
    NavAvoidanceGate(const dtNavMesh& mesh, int maxAgents, float maxAgentRadius);
    ~NavAvoidanceGate();
    NavAvoidanceGate(const NavAvoidanceGate&) = delete;
    NavAvoidanceGate& operator=(const NavAvoidanceGate&) = delete;

    // Switches obstacle avoidance on for each of the `count` agents (of `crowd`) that has
    // something to avoid in the coming step, and off for the others.
    void apply(const dtCrowd& crowd, dtCrowdAgent* const* agents, int count);

    // Detour steers only agents with a goal; the others keep the desired velocity they had when
    // it was dropped, which dropping it sets to zero. Samples laid out along a zero velocity are
    // all zero, and so is the answer: such an agent has nothing to avoid either.
    static bool wantsNoVelocity(const dtCrowdAgent& agent);

  private:
    bool hasSomethingToAvoid(const dtCrowd& crowd, dtCrowdAgent& agent,
                             dtCrowdAgent* const* agents);

    dtNavMeshQuery* query_ = nullptr;
    dtProximityGrid* grid_ = nullptr;
};

}  // namespace engine
