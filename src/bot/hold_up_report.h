#pragma once

#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace bot {

class LevelSurvey;

// Why the level cannot go on, one line for each station or weapon that holds it up: a station
// that asks for items nothing in the level gives, a requirement row whose name never matches the
// items it is fed, a turret with no arc to its target, a station still firing.
std::vector<std::string> holdUpReasons(const engine::Scene& scene, const LevelSurvey& survey);

}  // namespace bot
