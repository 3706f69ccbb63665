#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// What the field a problem is about does, and its default, ready to append to the problem:
// "; count: how many there are (default 7)". For an unknown field it is the suggested one, for a
// value of the wrong kind the field itself; "" when the problem is not about a registered field
// with a description. `pointer` locates the problem in `document`.
std::string fieldHint(const nlohmann::json& document, const std::string& pointer,
                      const std::string& what);

}  // namespace engine
