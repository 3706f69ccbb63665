#pragma once

#include <nlohmann/json.hpp>

namespace engine {

// The keys of a scene, prefab or asset document in the order a reader expects them, decided by
// where each object sits in the file: an object's name before its transform, components and
// children; a component's type before its fields; fields in the order their type registers them
// (so a component reads as its class does). Keys the format or the type does not know come last,
// alphabetically, so the order of any file is stable.
nlohmann::ordered_json canonicalKeyOrder(const nlohmann::json& document);

}  // namespace engine
