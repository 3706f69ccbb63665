#pragma once

#include <DetourCrowd.h>

#include <array>
#include <glm/glm.hpp>

#include "engine/nav/nav_avoidance_gate.h"

namespace engine {

class NavMesh;

// The agents sharing one navigation mesh, steered together by DetourCrowd so that they plan
// around walls and swerve around each other. Slots are fixed at creation: adding, moving and
// updating agents allocates nothing.
class NavCrowd {
  public:
    static constexpr int kMaxAgents = 256;
    // Steering and the neighbour grid are sized for agents up to this radius; wider agents steer
    // as if they were this wide.
    static constexpr float kMaxAgentRadius = 2.f;

    struct AgentShape {
        float radius = 0.5f;
        float height = 2.f;
        float speed = 3.5f;
        float acceleration = 8.f;
    };

    explicit NavCrowd(const NavMesh& mesh);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // A slot for an agent standing at `position` (already on the mesh); -1 when every slot is
    // taken.
    int add(const glm::vec3& position, const AgentShape& shape);
    void remove(int slot);
    void reshape(int slot, const AgentShape& shape);
    // Plans a way to `target` (a point on the mesh); false when it is not on the mesh.
    bool moveTo(int slot, const glm::vec3& target);
    // Drops the way; the agent brakes and stands.
    void halt(int slot);

    // Steps the crowd, unless it rests: then a step would change nothing and is skipped.
    void update(float dt);
    // Every agent stands without a goal, clear of the others and of the mesh's edges, and nothing
    // was asked of the crowd since its last step. A step then moves nobody: with no goal and no
    // speed an agent's best velocity is zero, and only overlaps or a wall underfoot push it.
    bool atRest();

    glm::vec3 position(int slot) const;
    glm::vec3 velocity(int slot) const;
    // The way still to walk: exact along the corners the crowd has ahead, plus a straight line
    // from the last of them when the goal lies beyond.
    float remainingDistance(int slot, const glm::vec3& target) const;
    // What Detour keeps of a slot's agent, to look at.
    const dtCrowdAgent& detourAgent(int slot) const { return *crowd_->getAgent(slot); }

  private:
    dtCrowdAgentParams paramsFor(const AgentShape& shape) const;

    const NavMesh& mesh_;
    dtCrowd* crowd_ = nullptr;
    NavAvoidanceGate avoidance_;
    bool changed_ = true;  // agents, goals or shapes changed since the last step
    // The last full look found the crowd at rest, and neither a step nor a change came since:
    // nothing it looked at can differ.
    bool rested_ = false;
    std::array<dtCrowdAgent*, kMaxAgents> active_{};
};

}  // namespace engine
