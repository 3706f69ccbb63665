#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class World;
}

namespace app {

// The game manager has entered GameWin.
bool hasWon(engine::World& world);

// The one-line result of a headless run: result (won, stopped or running), frames, game time,
// real time and wall-clock seconds.
nlohmann::json runSummary(engine::World& world, bool won, bool stopped, double wallSeconds);

}  // namespace app
