#pragma once

#include <filesystem>

namespace engine {

// Where the game keeps what it can make again but would rather not (navigation bakes):
// $XDG_CACHE_HOME/stackfort, or ~/.cache/stackfort; empty when neither is known, and then
// nothing is kept.
class UserCache {
  public:
    static std::filesystem::path directory();
};

}  // namespace engine
