#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where the engine's modules take part in a frame, and in which order within each part. A frame
// runs, the same in the window and headless:
//   clocks; start of what has not started;
//   each fixed step: fixedUpdate, PhysicsStep, AfterPhysicsStep;
//   the runner's input, Input; update; AfterUpdate (timed routines);
//   Animate (agents, tweens, animators); lateUpdate; deferred destruction, a requested load.
// The scene stages (start, the update sweeps, destruction) are the scene's own; the stages named
// here are the modules'. The last four are not frame stages but the scene's events, which the
// modules hear in an order of their own.
enum class Stage : std::uint8_t {
    PhysicsStep,
    AfterPhysicsStep,
    Input,
    AfterUpdate,
    Animate,
    SceneLoaded,
    SceneUnloading,
    SceneTornDown,
    ComponentDisabled,
};
inline constexpr std::size_t kStageCount = 9;

// A set of stages, as the bits `1 << Stage`.
using StageSet = std::uint16_t;
constexpr StageSet stageBit(Stage s) { return static_cast<StageSet>(1u << static_cast<int>(s)); }

struct StageOrder {
    Stage stage;
    std::string_view name;
    std::vector<std::string_view> modules;  // by registered name, in the order they run
};

// The one statement of the order: every stage in frame order, with its modules. Without it the
// order between modules would be the link order of their registrations.
const std::vector<StageOrder>& frameOrder();

// What is wrong with a module named `module` that has the hooks of `stages`: a hook the order does
// not place, or a place for a hook it lacks. Empty when it fits.
std::string misplacedModule(std::string_view module, StageSet stages);

}  // namespace engine
