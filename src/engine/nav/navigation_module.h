#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world_module.h"

namespace engine {

class NavAgent;
class NavCrowd;
class NavMesh;
class World;

// The scene's navigation mesh and the agents walking it. The mesh is baked from the static
// scenery when a scene with agents (or NavMeshSettings) loads, or when the first agent of a scene
// built in code is enabled; bakes are cached by their inputs, so loading a level again takes no
// bake. Agents enabled while a loaded scene is being switched on wait for the bake of the whole
// scene instead of baking the part of it switched on so far.
//
// Every enabled NavAgent is moved once a frame, after the timed routines and before the tweens
// (so a tween or animator pose set this frame lands on top of the agent's step).
class NavigationModule final : public WorldModule {
  public:
    explicit NavigationModule(World& world);
    ~NavigationModule() override;

    // Bakes the mesh of `scene` as it stands now and puts every agent on it again (for scenes
    // built in code, or scenery that changed).
    void bake(Scene& scene);
    // Null when the scene has nothing to walk on (agents then walk straight).
    const NavMesh* mesh() const { return mesh_.get(); }
    // Why the last bake gave no mesh; empty after a good one.
    const std::string& bakeError() const { return bakeError_; }
    // Bakes this module has made (cache hits included).
    std::uint64_t bakeCount() const { return bakeCount_; }

    void add(NavAgent& agent);
    void remove(NavAgent& agent);
    // Resolves a new destination for `agent`; false when the mesh has no point near `target`.
    bool requestDestination(NavAgent& agent, const glm::vec3& target);
    void warp(NavAgent& agent, const glm::vec3& position);

    void animate(float dt) override;
    void sceneLoaded(Scene& scene) override;
    void sceneUnloading(Scene&) override;
    void sceneTornDown() override;

  private:
    // The mesh point nearest `target`, remembered per agent while the target and the bake stay.
    bool nearestForAgent(NavAgent& agent, const glm::vec3& target, glm::vec3& onMesh);
    void place(NavAgent& agent);
    void unplace(NavAgent& agent);
    void steer(NavAgent& agent);
    void follow(NavAgent& agent, float dt);
    void moveStraight(NavAgent& agent, float dt);

    World& world_;
    std::shared_ptr<NavMesh> mesh_;
    std::unique_ptr<NavCrowd> crowd_;
    std::string bakeError_;
    float agentHeight_ = 2.f;
    bool baked_ = false;
    // Between the old scene's teardown and the new one's sceneLoaded: the new scene is being
    // switched on, and a bake now would miss whatever comes on after the first agent.
    bool loading_ = false;
    std::uint64_t bakeCount_ = 0;
    std::vector<NavAgent*> agents_;
};

}  // namespace engine
