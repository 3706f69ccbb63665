#include "engine/nav/nav_agent.h"

#include "engine/core/transform.h"
#include "engine/nav/navigation_module.h"
#include "engine/reflect/type_builder.h"

namespace engine {

namespace {
const TypeRegistration<NavAgent> navAgentType("NavAgent", [](TypeBuilder<NavAgent>& t) {
    t.base<Component>();
    t.field("speed", &NavAgent::speed);
    t.field("stoppingDistance", &NavAgent::stoppingDistance);
    t.field("radius", &NavAgent::radius);
    t.field("acceleration", &NavAgent::acceleration);
    t.field("angularSpeed", &NavAgent::angularSpeed);
    t.property<bool>(
        "isStopped", [](const NavAgent& a) { return a.isStopped(); },
        [](NavAgent& a, const bool& v) { a.setIsStopped(v); });
    t.property<glm::vec3>(
        "destination", [](const NavAgent& a) { return a.destination(); },
        [](NavAgent& a, const glm::vec3& v) { a.setDestination(v); });
    t.method<&NavAgent::setDestination>("setDestination");
    t.method<&NavAgent::stop>("stop");
    t.method<&NavAgent::resume>("resume");
    t.method<&NavAgent::resetPath>("resetPath");
    t.method<&NavAgent::warp>("warp");
});
}  // namespace

bool NavAgent::setDestination(const glm::vec3& target) {
    if (NavigationModule* m = NavigationModule::current(); m && isActiveAndEnabled())
        return m->requestDestination(*this, target);
    // Not walking yet (being loaded, or disabled): the module resolves it once enabled.
    destination_ = target;
    hasDestination_ = true;
    targetDirty_ = true;
    return true;
}

glm::vec3 NavAgent::destination() const {
    return hasDestination_ ? destination_ : transform().position();
}

void NavAgent::resetPath() {
    hasDestination_ = false;
    targetDirty_ = true;
    remainingDistance_ = 0.f;
}

void NavAgent::setIsStopped(bool stopped) {
    if (stopped_ == stopped) return;
    stopped_ = stopped;
    targetDirty_ = true;
}

void NavAgent::warp(const glm::vec3& position) {
    if (NavigationModule* m = NavigationModule::current(); m && isActiveAndEnabled()) {
        m->warp(*this, position);
        return;
    }
    transform().setPosition(position);
    hasDestination_ = false;
    targetDirty_ = true;
}

void NavAgent::onEnable() {
    if (NavigationModule* m = NavigationModule::current()) m->add(*this);
}

void NavAgent::onDisable() {
    if (NavigationModule* m = NavigationModule::current()) m->remove(*this);
    velocity_ = glm::vec3(0.f);
}

}  // namespace engine
