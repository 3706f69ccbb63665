/*
 * Reads the environment on every call and treats a variable set to nothing like one that is unset.
 */
#include "engine/platform/user_cache.h"

#include <cstdlib>

namespace engine {

std::filesystem::path UserCache::directory() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "stackfort";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".cache" / "stackfort";
    return {};
}

}  // namespace engine
