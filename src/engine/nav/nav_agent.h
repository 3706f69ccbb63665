#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

class NavigationModule;

// Walks its object over the scene's navigation mesh toward a destination, steering around the
// other agents. The navigation module moves every enabled agent once a frame, after the timed
// routines and before the tweens; the agent writes its world position (on the mesh surface) and
// turns to face where it walks.
//
// In a scene without a navigation mesh the agent walks straight at its destination, so scenes
// built in code without walkable ground still behave. In a scene with one, an agent standing off
// the mesh stays put until something moves it onto the mesh.
//
// Disabling the component (or its object) takes the agent off the mesh and halts it; enabling it
// again puts it back where its transform stands, and it walks on to the destination it kept.
class NavAgent : public Component {
  public:
    // Fields are described where they are registered, in nav_agent.cpp.
    float speed = 3.5f;
    float stoppingDistance = 0.f;
    float radius = 0.5f;
    float acceleration = 8.f;
    float angularSpeed = 120.f;

    // Plans a way to the point of the mesh nearest `target` and walks it (unless stopped). False,
    // with the old destination dropped, when no point of the mesh lies near `target`.
    bool setDestination(const glm::vec3& target);
    // Where the agent is heading (the point on the mesh); its own position when it has none.
    glm::vec3 destination() const;
    // A destination is set and not given up by resetPath.
    bool hasPath() const { return hasDestination_; }
    // Forgets the destination; the agent brakes and stands.
    void resetPath();

    // A stopped agent brakes and stands but keeps its destination; resume walks on to it.
    bool isStopped() const { return stopped_; }
    void setIsStopped(bool stopped);
    void stop() { setIsStopped(true); }
    void resume() { setIsStopped(false); }

    // Length of the planned way still to walk; 0 without a destination.
    float remainingDistance() const { return remainingDistance_; }
    // Current velocity, world units per second.
    glm::vec3 velocity() const { return velocity_; }
    // Placed on the scene's mesh (always false in a scene without one).
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }
    // Moves the agent to the point of the mesh nearest `position` without walking there; the
    // destination is dropped.
    void warp(const glm::vec3& position);

    void onEnable() override;
    void onDisable() override;

  private:
    friend class NavigationModule;
    glm::vec3 destination_{0.f};
    glm::vec3 velocity_{0.f};
    float remainingDistance_ = 0.f;
    bool hasDestination_ = false;
    bool stopped_ = false;
    // Where the module last put the transform: a different position means something else moved
    // the object, and the agent is placed anew there.
    glm::vec3 placedAt_{0.f};
    // The crowd's position the module last wrote there, and whether the transform still stood
    // at placedAt_ when this frame's steering began: then writing it again changes nothing.
    glm::vec3 crowdAt_{0.f};
    bool inPlace_ = false;
    // The last destination asked for and the mesh point found for it, with the bake it was found
    // on (0: none yet): chasers ask for the same spot every frame.
    glm::vec3 askedFor_{0.f};
    glm::vec3 askedOnMesh_{0.f};
    bool askedFound_ = false;
    std::uint64_t askedBake_ = 0;
    int crowdIndex_ = -1;
    // Requests the module has not yet passed to the crowd.
    bool targetDirty_ = false;
    // The crowd is walking the agent to its destination (as opposed to braking or standing).
    bool walking_ = false;
    // Within the stopping distance: standing, but still holding the destination.
    bool arrived_ = false;
    // Placing failed where the agent stands; tried again once it is moved.
    bool offMesh_ = false;
};

}  // namespace engine
