#pragma once

#include <nlohmann/json.hpp>

namespace engine {

// JSON Schema (2020-12) of scene, prefab and asset files, generated from the type registry.
nlohmann::json buildFileSchema();

}  // namespace engine
