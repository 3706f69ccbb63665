#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// The one layout scene, prefab and asset files are written in, so they stay short and diff well:
// keys in a fixed order (the file format's own keys first, in the order a reader expects them,
// then the rest alphabetically), two-space indents, and a value of up to two levels (a vector,
// a reference, a component with plain fields) on one line when it fits in 100 columns.
std::string canonicalLayout(const nlohmann::json& document);

}  // namespace engine
