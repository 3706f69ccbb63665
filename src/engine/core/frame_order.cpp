#include "engine/core/frame_order.h"

#include <algorithm>

namespace engine {

const std::vector<StageOrder>& frameOrder() {
    // Agents move before tweens so a tween started on arrival sees where they stopped; animators
    // pose what the tweens have moved. Keys take this frame's state before the joystick speaks, so
    // its handlers read the keys of the same frame.
    static const std::vector<StageOrder> order = {
        {Stage::PhysicsStep, "physics step", {"physics"}},
        {Stage::AfterPhysicsStep, "after the physics step", {"routines"}},
        {Stage::Input, "input", {"keyboard", "ui-input"}},
        {Stage::AfterUpdate, "after update", {"audio", "routines"}},
        {Stage::Animate, "animate", {"navigation", "tween", "animator"}},
        {Stage::SceneLoaded, "scene loaded", {"physics", "navigation", "animator", "weapon room"}},
        {Stage::SceneUnloading, "scene unloading", {"animator", "navigation", "physics", "tween"}},
        {Stage::SceneTornDown, "scene torn down", {"navigation", "routines"}},
        {Stage::ComponentDisabled, "component disabled", {"routines"}},
    };
    return order;
}

std::string misplacedModule(std::string_view module, StageSet stages) {
    std::string problems;
    for (const StageOrder& s : frameOrder()) {
        const bool placed =
            std::find(s.modules.begin(), s.modules.end(), module) != s.modules.end();
        const bool hooked = (stages & stageBit(s.stage)) != 0;
        if (placed == hooked) continue;
        if (!problems.empty()) problems += "; ";
        problems += std::string(module) + (hooked ? " runs in the " : " is placed in the ") +
                    std::string(s.name) +
                    (hooked ? " stage but the frame order does not place it there"
                            : " stage but has no hook for it");
    }
    return problems;
}

}  // namespace engine
