#include "engine/nav/navigation_module.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_crowd.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_cache.h"
#include "engine/nav/nav_mesh_settings.h"

namespace engine {

namespace {

const ModuleRegistration navigationModule("navigation", [](World& w) {
    return std::make_unique<NavigationModule>(w);
});

// Closer than this to the goal counts as there, whatever the stopping distance.
constexpr float kArrived = 0.05f;
// A new destination closer than this to the old one is the same one.
constexpr float kSameDestination = 0.1f;
// The slowest braking lets an agent walk on its last stretch.
constexpr float kCreepSpeed = 0.2f;
// Slower than this near the goal counts as come to rest.
constexpr float kSettledSpeed = 0.05f;
// Moved by something else further than this since the module placed it.
constexpr float kMovedAway = 1e-3f;

// The fastest speed from which the agent can still brake to rest within `distance`.
float brakingSpeed(float distance, float acceleration) {
    return std::sqrt(2.f * std::max(acceleration, 0.f) * std::max(distance, 0.f));
}

void faceMotion(NavAgent& agent, const glm::vec3& velocity, float dt) {
    const glm::vec3 flat(velocity.x, 0.f, velocity.z);
    if (glm::dot(flat, flat) < 1e-4f) return;
    Transform& t = agent.transform();
    t.setRotation(
        Mathf::rotateTowards(t.rotation(), Mathf::lookRotation(flat), agent.angularSpeed * dt));
}

bool wantsMesh(const Scene& scene) {
    return scene.findObjectOfType<NavMeshSettings>() || scene.findObjectOfType<NavAgent>();
}

}  // namespace

NavigationModule::NavigationModule(World& world) : world_(world) {}

NavigationModule::~NavigationModule() {
    for (NavAgent* a : agents_) a->crowdIndex_ = -1;
}

void NavigationModule::bake(Scene& scene) {
    for (NavAgent* a : agents_) unplace(*a);
    crowd_.reset();
    const NavBakeParams params = NavMeshSettings::forScene(scene);
    agentHeight_ = params.agentHeight;
    const NavGeometry geometry = NavGeometry::fromScene(scene, params.walkableLayers);
    for (const std::string& line : geometry.leftOut()) Log::error(line);
    mesh_ = NavMeshCache::instance().get(geometry, params, bakeError_);
    baked_ = true;
    ++bakeCount_;
    if (!mesh_) {
        // A scene with nothing to stand on is no fault unless someone meant to walk there.
        if (!geometry.empty())
            Log::error("navigation mesh of " + scene.name() + " not baked: " + bakeError_);
        return;
    }
    bakeError_.clear();
    crowd_ = std::make_unique<NavCrowd>(*mesh_);
    for (NavAgent* a : agents_) {
        a->offMesh_ = false;
        a->targetDirty_ = true;
        place(*a);
    }
}

void NavigationModule::sceneLoaded(Scene& scene) {
    loading_ = false;
    if (wantsMesh(scene)) bake(scene);
}

void NavigationModule::sceneUnloading(Scene&) {
    for (NavAgent* a : agents_) a->crowdIndex_ = -1;
    agents_.clear();
    crowd_.reset();
    mesh_.reset();
    baked_ = false;
}

void NavigationModule::sceneTornDown() { loading_ = true; }

void NavigationModule::add(NavAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end())
        agents_.push_back(&agent);
    agent.placedAt_ = agent.transform().position();
    agent.targetDirty_ = true;
    agent.offMesh_ = false;
    if (loading_) return;  // placed by the bake when the scene has loaded
    if (!baked_)
        bake(world_.scene());
    else
        place(agent);
}

void NavigationModule::remove(NavAgent& agent) {
    unplace(agent);
    agent.walking_ = false;
    std::erase(agents_, &agent);
}

void NavigationModule::place(NavAgent& agent) {
    if (!crowd_ || agent.crowdIndex_ >= 0) return;
    glm::vec3 onMesh;
    agent.placedAt_ = agent.transform().position();
    if (!mesh_->nearestPoint(agent.placedAt_, onMesh)) {
        agent.offMesh_ = true;
        return;
    }
    agent.inPlace_ = false;
    agent.crowdIndex_ =
        crowd_->add(onMesh, {agent.radius, agentHeight_, agent.speed, agent.acceleration});
    if (agent.crowdIndex_ < 0) {
        Log::error(agent.gameObject().path() + ": NavAgent not placed, the crowd is full (" +
                   std::to_string(NavCrowd::kMaxAgents) + " agents)");
        agent.offMesh_ = true;
        return;
    }
    agent.transform().setPosition(onMesh);
    agent.placedAt_ = onMesh;
    agent.walking_ = false;
    agent.targetDirty_ = true;
}

void NavigationModule::unplace(NavAgent& agent) {
    if (crowd_ && agent.crowdIndex_ >= 0) crowd_->remove(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
    agent.walking_ = false;
}

bool NavigationModule::nearestForAgent(NavAgent& agent, const glm::vec3& target,
                                       glm::vec3& onMesh) {
    if (agent.askedBake_ != bakeCount_ || agent.askedFor_ != target) {
        agent.askedBake_ = bakeCount_;
        agent.askedFor_ = target;
        agent.askedFound_ = mesh_->nearestPoint(target, agent.askedOnMesh_);
    }
    onMesh = agent.askedOnMesh_;
    return agent.askedFound_;
}

bool NavigationModule::requestDestination(NavAgent& agent, const glm::vec3& target) {
    glm::vec3 onMesh = target;
    if (mesh_ && !nearestForAgent(agent, target, onMesh)) {
        agent.hasDestination_ = false;
        agent.targetDirty_ = true;
        return false;
    }
    // Chasers set their destination every frame; a goal that barely moved keeps the planned way
    // instead of planning it anew.
    if (agent.hasDestination_ && glm::length(onMesh - agent.destination_) < kSameDestination)
        return true;
    agent.destination_ = onMesh;
    agent.hasDestination_ = true;
    agent.targetDirty_ = true;
    return true;
}

void NavigationModule::warp(NavAgent& agent, const glm::vec3& position) {
    unplace(agent);
    glm::vec3 onMesh = position;
    if (mesh_) mesh_->nearestPoint(position, onMesh);
    agent.transform().setPosition(onMesh);
    agent.hasDestination_ = false;
    agent.velocity_ = glm::vec3(0.f);
    agent.remainingDistance_ = 0.f;
    agent.offMesh_ = false;
    agent.targetDirty_ = true;
    place(agent);
    agent.placedAt_ = agent.transform().position();
}

void NavigationModule::animate(float dt) {
    if (dt <= 0.f) return;
    if (!crowd_) {
        for (NavAgent* a : agents_) moveStraight(*a, dt);
        return;
    }
    for (NavAgent* a : agents_) steer(*a);
    crowd_->update(dt);
    for (NavAgent* a : agents_) follow(*a, dt);
}

void NavigationModule::steer(NavAgent& agent) {
    const glm::vec3 position = agent.transform().position();
    agent.inPlace_ = position == agent.placedAt_;
    if (glm::length(position - agent.placedAt_) > kMovedAway) {
        // Teleported by game code or a parent: stand where it was put.
        unplace(agent);
        agent.offMesh_ = false;
        agent.targetDirty_ = true;
    }
    if (agent.crowdIndex_ < 0) {
        if (!agent.offMesh_) place(agent);
        if (agent.crowdIndex_ < 0) return;
    }
    const int slot = agent.crowdIndex_;
    bool wantsToWalk = agent.hasDestination_ && !agent.stopped_;
    if (agent.targetDirty_) {
        agent.targetDirty_ = false;
        agent.arrived_ = false;
        // Set before the mesh existed (from a file, or while disabled): the goal is the mesh point.
        if (wantsToWalk && !mesh_->nearestPoint(agent.destination_, agent.destination_))
            agent.hasDestination_ = wantsToWalk = false;
        agent.walking_ = wantsToWalk && crowd_->moveTo(slot, agent.destination_);
        if (!agent.walking_) crowd_->halt(slot);
    }
    const float stopAt = std::max(agent.stoppingDistance, kArrived);
    const float remaining =
        agent.walking_ ? crowd_->remainingDistance(slot, agent.destination_) : 0.f;
    // Brakes in time to halt at the stopping distance rather than overshoot it, but never
    // crawls so slowly that it stalls short.
    const float braking =
        std::max(brakingSpeed(remaining - stopAt, agent.acceleration), kCreepSpeed);
    const float pace = agent.walking_ ? std::min(agent.speed, braking) : agent.speed;
    crowd_->reshape(slot, {agent.radius, agentHeight_, pace, agent.acceleration});
    if (!wantsToWalk) return;
    if (agent.walking_) {
        // Neighbours bound for spots close by hold each other a little off them; an agent that
        // has come to rest within its own radius is there.
        const bool settled = remaining <= stopAt + agent.radius &&
                             glm::length(crowd_->velocity(slot)) < kSettledSpeed;
        if (remaining <= stopAt || settled) {
            crowd_->halt(slot);
            agent.walking_ = false;
            agent.arrived_ = true;
        }
    } else if (agent.arrived_) {
        // Pushed off its spot by others: walk back.
        const float away = glm::length(agent.destination_ - crowd_->position(slot));
        if (away > stopAt + agent.radius) {
            agent.arrived_ = false;
            agent.walking_ = crowd_->moveTo(slot, agent.destination_);
        }
    }
}

void NavigationModule::follow(NavAgent& agent, float dt) {
    if (agent.crowdIndex_ < 0) {
        agent.velocity_ = glm::vec3(0.f);
        return;
    }
    const int slot = agent.crowdIndex_;
    const glm::vec3 position = crowd_->position(slot);
    if (!agent.inPlace_ || position != agent.crowdAt_) {
        agent.transform().setPosition(position);
        agent.placedAt_ = agent.transform().position();
        agent.crowdAt_ = position;
    }
    agent.velocity_ = crowd_->velocity(slot);
    agent.remainingDistance_ = !agent.hasDestination_ ? 0.f
                               : agent.walking_
                                   ? crowd_->remainingDistance(slot, agent.destination_)
                                   : glm::length(agent.destination_ - position);
    faceMotion(agent, agent.velocity_, dt);
}

void NavigationModule::moveStraight(NavAgent& agent, float dt) {
    Transform& t = agent.transform();
    const glm::vec3 position = t.position();
    glm::vec3 wanted(0.f);
    float left = 0.f;
    if (agent.hasDestination_) {
        const glm::vec3 to = agent.destination_ - position;
        const float distance = glm::length(to);
        left = distance - agent.stoppingDistance;
        if (!agent.stopped_ && left > 1e-4f)
            wanted = to / distance * std::min(agent.speed, brakingSpeed(left, agent.acceleration));
    }
    agent.velocity_ = Mathf::moveTowards(agent.velocity_, wanted, agent.acceleration * dt);
    glm::vec3 step = agent.velocity_ * dt;
    // Never past the stopping point, whatever the frame time.
    if (agent.hasDestination_ && !agent.stopped_) {
        const float len = glm::length(step);
        if (len > std::max(left, 0.f) && len > 0.f) step *= std::max(left, 0.f) / len;
    }
    if (glm::dot(step, step) > 0.f) t.setPosition(position + step);
    agent.placedAt_ = t.position();
    agent.remainingDistance_ =
        agent.hasDestination_ ? glm::length(agent.destination_ - agent.placedAt_) : 0.f;
    faceMotion(agent, agent.velocity_, dt);
}

}  // namespace engine
