#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

// Makes a file's problems ("FILE: /json/pointer: what is wrong") easier to act on: objects on
// the way are named (`/objects/3 (Quarry)/components/0 (Health)/fields/x`), an "expected ..."
// says what was found there instead, and the problems come sorted by location, numbers in the
// pointers in numeric order; a problem about a field ends with what that field does.
// Only problems of `file` (the one `document` was read from) are named; others are sorted.
void explainProblems(const std::string& file, const nlohmann::json& document,
                     std::vector<std::string>& problems);

}  // namespace engine
