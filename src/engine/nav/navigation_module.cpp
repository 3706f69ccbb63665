#include "engine/nav/navigation_module.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"

namespace engine {

namespace {

const ModuleRegistration navigationModule("navigation", [](World& w) {
    return std::make_unique<NavigationModule>(w);
});

// The fastest speed from which the agent can still brake to rest within `distance`.
float brakingSpeed(float distance, float acceleration) {
    return std::sqrt(2.f * std::max(acceleration, 0.f) * std::max(distance, 0.f));
}

void faceMotion(NavAgent& agent, const glm::vec3& velocity, float dt) {
    const glm::vec3 flat(velocity.x, 0.f, velocity.z);
    if (glm::dot(flat, flat) < 1e-6f) return;
    Transform& t = agent.transform();
    t.setRotation(
        Mathf::rotateTowards(t.rotation(), Mathf::lookRotation(flat), agent.angularSpeed * dt));
}

}  // namespace

NavigationModule::NavigationModule(World&) {}
NavigationModule::~NavigationModule() = default;

NavigationModule* NavigationModule::current() {
    return World::hasCurrent() ? World::current().module<NavigationModule>() : nullptr;
}

void NavigationModule::add(NavAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end())
        agents_.push_back(&agent);
    agent.placedAt_ = agent.transform().position();
    agent.targetDirty_ = true;
}

void NavigationModule::remove(NavAgent& agent) { std::erase(agents_, &agent); }

bool NavigationModule::requestDestination(NavAgent& agent, const glm::vec3& target) {
    agent.destination_ = target;
    agent.hasDestination_ = true;
    agent.targetDirty_ = true;
    return true;
}

void NavigationModule::warp(NavAgent& agent, const glm::vec3& position) {
    agent.transform().setPosition(position);
    agent.placedAt_ = position;
    agent.hasDestination_ = false;
    agent.velocity_ = glm::vec3(0.f);
    agent.remainingDistance_ = 0.f;
    agent.targetDirty_ = true;
}

void NavigationModule::animate(float dt) {
    if (dt <= 0.f) return;
    for (NavAgent* agent : agents_) moveStraight(*agent, dt);
}

void NavigationModule::sceneUnloading(Scene&) { agents_.clear(); }

void NavigationModule::moveStraight(NavAgent& agent, float dt) {
    Transform& t = agent.transform();
    const glm::vec3 position = t.position();
    glm::vec3 wanted(0.f);
    float remaining = 0.f;
    if (agent.hasDestination_) {
        const glm::vec3 to = agent.destination_ - position;
        remaining = glm::length(to);
        const float left = remaining - agent.stoppingDistance;
        if (!agent.stopped_ && left > 1e-4f) {
            const float pace = std::min(agent.speed, brakingSpeed(left, agent.acceleration));
            wanted = to / remaining * pace;
        }
    }
    agent.velocity_ = Mathf::moveTowards(agent.velocity_, wanted, agent.acceleration * dt);
    glm::vec3 step = agent.velocity_ * dt;
    // Never past the destination, whatever the frame time.
    if (agent.hasDestination_ && !agent.stopped_) {
        const float left = std::max(remaining - agent.stoppingDistance, 0.f);
        const float len = glm::length(step);
        if (len > left && len > 0.f) step *= left / len;
    }
    if (glm::dot(step, step) > 0.f) t.setPosition(position + step);
    agent.placedAt_ = t.position();
    agent.remainingDistance_ =
        agent.hasDestination_ ? glm::length(agent.destination_ - agent.placedAt_) : 0.f;
    faceMotion(agent, agent.velocity_, dt);
}

}  // namespace engine
