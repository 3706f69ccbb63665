#pragma once

#include <string>
#include <vector>

namespace engine {

// The candidate a mistyped name was most likely meant to be, or "" when none is close enough to
// be a plausible typo (about a third of the name's letters may differ; case is ignored).
std::string closestName(const std::string& typed, const std::vector<std::string>& candidates);

// " (did you mean X?)" for a close candidate, "" otherwise: ready to append to a message.
std::string didYouMean(const std::string& typed, const std::vector<std::string>& candidates);

}  // namespace engine
