#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class AnimatorController;

// A controller's transitions and states with their names turned into state indices and parameter
// hashes, so that an animator's step compares numbers, not strings. Compiled once per controller
// and shared by every animator that runs it: stations built mid-round bind their animators then.
struct AnimatorRoutes {
    // One per transition of the controller, in its order.
    struct Route {
        static constexpr int kAny = -2;
        int from = kAny;  // a state index, kAny, or -1 for an unknown state
        int to = -1;      // -1 for an unknown state
        bool hasTrigger = false;
        int triggerHash = 0;
        std::size_t firstCondition = 0;  // into conditionHashes, one per condition
    };
    // The parameters a state reads every step, hashed once; one per state.
    struct StateKeys {
        bool hasSpeed = false;
        int speedHash = 0;
        bool hasPose = false;
        int poseHash = 0;
    };

    std::vector<Route> routes;
    std::vector<int> conditionHashes;
    std::vector<StateKeys> stateKeys;

    static std::shared_ptr<const AnimatorRoutes> compile(const AnimatorController& controller);
};

}  // namespace engine
