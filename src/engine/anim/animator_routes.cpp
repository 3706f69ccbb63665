/*
 * Turns a controller's names into indices and hashes in one pass, keeping its order, so entry i of
 * routes or stateKeys stands for transition or state i. A name that matches no state still gets
 * its entry.
 */
#include "engine/anim/animator_routes.h"

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"

namespace engine {

std::shared_ptr<const AnimatorRoutes> AnimatorRoutes::compile(const AnimatorController& c) {
    auto compiled = std::make_shared<AnimatorRoutes>();
    compiled->routes.reserve(c.transitions.size());
    for (const AnimatorTransition& t : c.transitions) {
        Route r;
        r.from = t.from == "Any" ? Route::kAny : c.stateIndex(t.from);
        r.to = c.stateIndex(t.to);
        r.hasTrigger = !t.trigger.empty();
        r.triggerHash = r.hasTrigger ? Animator::stringToHash(t.trigger) : 0;
        // The conditions of all routes share one flat array, and a route keeps just its start. If
        // the first transition has 2 conditions and the second has 1, they start at 0 and 2.
        r.firstCondition = compiled->conditionHashes.size();
        for (const AnimatorCondition& cond : t.conditions)
            compiled->conditionHashes.push_back(Animator::stringToHash(cond.parameter));
        compiled->routes.push_back(r);
    }
    compiled->stateKeys.reserve(c.states.size());
    for (const AnimatorState& s : c.states) {
        StateKeys k;
        k.hasSpeed = !s.speedParameter.empty();
        k.speedHash = k.hasSpeed ? Animator::stringToHash(s.speedParameter) : 0;
        k.hasPose = !s.poseParameter.empty();
        k.poseHash = k.hasPose ? Animator::stringToHash(s.poseParameter) : 0;
        compiled->stateKeys.push_back(k);
    }
    return compiled;
}

}  // namespace engine
