#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/world_module.h"

namespace engine {

class NavAgent;
class World;

// Moves every enabled NavAgent of the world once a frame, after the timed routines and before
// the tweens (so a tween or animator pose set this frame lands on top of the agent's step).
class NavigationModule final : public WorldModule {
  public:
    explicit NavigationModule(World& world);
    ~NavigationModule() override;

    void add(NavAgent& agent);
    void remove(NavAgent& agent);
    // Resolves a new destination for `agent`; false when the mesh has no point near `target`.
    bool requestDestination(NavAgent& agent, const glm::vec3& target);
    void warp(NavAgent& agent, const glm::vec3& position);

    void animate(float dt) override;
    int animateOrder() const override { return -10; }
    void sceneUnloading(Scene&) override;

    // The module of the current world, if one is running.
    static NavigationModule* current();

  private:
    void moveStraight(NavAgent& agent, float dt);

    std::vector<NavAgent*> agents_;
};

}  // namespace engine
