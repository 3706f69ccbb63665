#include "engine/nav/nav_mesh_settings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/reflect/type_builder.h"

namespace engine {

namespace {
const TypeRegistration<NavMeshSettings> settingsType(
    "NavMeshSettings", [](TypeBuilder<NavMeshSettings>& t) {
        t.base<Component>();
        t.field<&NavMeshSettings::agentRadius>("Walkable ground keeps this far from walls");
        t.field<&NavMeshSettings::agentHeight>("Headroom an agent needs to walk under something");
        t.field<&NavMeshSettings::agentMaxClimb>("Highest step an agent walks up");
        t.field<&NavMeshSettings::agentMaxSlope>("Steepest slope an agent walks up, in degrees");
        t.field<&NavMeshSettings::cellSize>(
            "Horizontal detail of the navigation mesh (smaller is finer and slower to bake)");
        t.field<&NavMeshSettings::cellHeight>("Vertical detail of the navigation mesh");
        t.field<&NavMeshSettings::walkableLayers>(
            "Static colliders on these layers make up the ground and its obstacles");
    });

// Far beyond any agent or cell a level has, and small enough that the finest cells it spans
// still count within an int (a headroom of 1e38 m overflowed the count of cells it needs).
constexpr float kLargest = 1000.f;

// A mistyped value must not make the bake divide by zero or ask for a grid of billions of cells.
float within(float value, float floor) {
    return std::isfinite(value) ? std::clamp(value, floor, kLargest) : floor;
}
}  // namespace

NavBakeParams NavMeshSettings::params() const {
    NavBakeParams p;
    p.agentRadius = within(agentRadius, 0.f);
    p.agentHeight = within(agentHeight, 0.05f);
    p.agentMaxClimb = within(agentMaxClimb, 0.f);
    p.agentMaxSlope = std::min(within(agentMaxSlope, 0.f), 89.f);
    p.cellSize = within(cellSize, 0.05f);
    p.cellHeight = within(cellHeight, 0.02f);
    p.walkableLayers = walkableLayers;
    return p;
}

NavBakeParams NavMeshSettings::forScene(const Scene& scene) {
    const auto* settings = scene.findObjectOfType<NavMeshSettings>();
    return settings ? settings->params() : NavBakeParams{};
}

}  // namespace engine
