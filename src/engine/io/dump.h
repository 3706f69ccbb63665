#pragma once

#include <nlohmann/json.hpp>

namespace engine {

class World;
class GameObject;

// The state of the running scene as JSON: every object depth first, every reflected field.
nlohmann::json dumpWorld(World& world);
nlohmann::json dumpObject(const GameObject& object);

}  // namespace engine
