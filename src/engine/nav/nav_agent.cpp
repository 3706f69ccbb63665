/*
 * Registers the agent's settings and methods by name and takes its requests. New destinations and
 * warps go straight to the scene's navigation module while the agent is active and enabled;
 * otherwise they are kept in the agent's own fields. Stopping and dropping the path only change
 * those fields, with targetDirty_ raised to mark a request the crowd has not had yet. Enabling
 * joins the module and disabling leaves it.
 */
#include "engine/nav/nav_agent.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/nav/navigation_module.h"
#include "engine/reflect/type_builder.h"

namespace engine {

namespace {
const TypeRegistration<NavAgent> navAgentType("NavAgent", [](TypeBuilder<NavAgent>& t) {
    t.base<Component>();
    t.field<&NavAgent::speed>("Top walking speed along the path, metres per second");
    t.field<&NavAgent::stoppingDistance>("Stops this far from the destination");
    t.field<&NavAgent::radius>(
        "Room the agent keeps from other agents; walls keep the distance the mesh was baked for");
    t.field<&NavAgent::acceleration>(
        "How quickly the agent reaches its speed, metres per second squared");
    t.field<&NavAgent::angularSpeed>(
        "How quickly the agent turns to face its path, degrees per second");
    // Goes through the setter, so a value set by name raises targetDirty_ just as a call from code
    // does.
    t.property<bool>(
        "isStopped", [](const NavAgent& a) { return a.isStopped(); },
        [](NavAgent& a, const bool& v) { a.setIsStopped(v); },
        "The agent holds still while this is on, keeping its destination");
    t.property<glm::vec3>(
        "destination", [](const NavAgent& a) { return a.destination(); },
        [](NavAgent& a, const glm::vec3& v) { a.setDestination(v); },
        "Where the agent is walking to");
    t.method<&NavAgent::setDestination>("setDestination",
                                        "Walks the agent to a point along the navigation mesh");
    t.method<&NavAgent::stop>("stop", "Holds the agent still, keeping its destination");
    t.method<&NavAgent::resume>("resume", "Walks on towards the kept destination");
    t.method<&NavAgent::resetPath>("resetPath", "Forgets the destination");
    t.method<&NavAgent::warp>("warp", "Places the agent at a point at once, without walking");
});
}  // namespace

bool NavAgent::setDestination(const glm::vec3& target) {
    if (NavigationModule* m = moduleOf<NavigationModule>(gameObject().scene());
        m && isActiveAndEnabled())
        return m->requestDestination(*this, target);
    // Not walking yet (being loaded, or disabled): the module resolves it once enabled.
    destination_ = target;
    hasDestination_ = true;
    targetDirty_ = true;
    // True only says the request was kept: no mesh has been searched yet for a point near the
    // target.
    return true;
}

glm::vec3 NavAgent::destination() const {
    // resetPath leaves the old vector in destination_, so the flag decides whether it counts.
    return hasDestination_ ? destination_ : transform().position();
}

void NavAgent::resetPath() {
    hasDestination_ = false;
    targetDirty_ = true;
    remainingDistance_ = 0.f;
}

void NavAgent::setIsStopped(bool stopped) {
    // Repeating the same state marks no new request, so stop() may be called every frame.
    if (stopped_ == stopped) return;
    stopped_ = stopped;
    targetDirty_ = true;
}

void NavAgent::warp(const glm::vec3& position) {
    if (NavigationModule* m = moduleOf<NavigationModule>(gameObject().scene());
        m && isActiveAndEnabled()) {
        m->warp(*this, position);
        return;
    }
    // With no module to find a mesh point, the position is taken exactly as given.
    transform().setPosition(position);
    hasDestination_ = false;
    targetDirty_ = true;
}

void NavAgent::onEnable() {
    if (NavigationModule* m = moduleOf<NavigationModule>(gameObject().scene())) m->add(*this);
}

void NavAgent::onDisable() {
    if (NavigationModule* m = moduleOf<NavigationModule>(gameObject().scene())) m->remove(*this);
    // Cleared here so velocity() does not go on reporting the last walking speed; the destination
    // stays for the next enable.
    velocity_ = glm::vec3(0.f);
}

}  // namespace engine
