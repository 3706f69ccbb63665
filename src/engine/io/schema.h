#pragma once

#include <nlohmann/json.hpp>

namespace engine {

// The top-level key an editor writes to link a file to its schema; every loader lets it by.
inline constexpr const char* kSchemaLinkKey = "$schema";

// JSON Schema (2020-12) of scene, prefab and asset files, generated from the type registry.
nlohmann::json buildFileSchema();

}  // namespace engine
