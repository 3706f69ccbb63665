#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// The one layout scene, prefab and asset files are written in, so they stay short and diff well:
// keys in the order canonicalKeyOrder gives them, two-space indents, a vector or a colour always
// on one line, and any other value of up to two levels besides its vectors (a reference, a
// component with plain fields) on one line when it fits in 120 columns. Values nested deeper than
// 24 levels are written on one line whatever their length.
std::string canonicalLayout(const nlohmann::json& document);

}  // namespace engine
