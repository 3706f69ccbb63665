#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class AssetCache;

// What one file may build: a scene, or a prefab, holds at most kMaxObjects objects once every
// prefab placed in it is expanded. Counted from the file and the counts of the prefabs it places
// before any object is made, so a folder of small prefabs each holding ten of the one before is
// refused at once instead of building millions of objects for minutes.
class BuildLimit {
  public:
    static constexpr std::uint64_t kMaxObjects = 100'000;

    // The objects `node` builds: a scene's list of objects or a prefab's root at `pointer` of
    // `file`. Each prefab placed in it counts what its file builds (see AssetCache::objectCount;
    // nothing is built or loaded for it). Past the limit, the problem goes to `errors` at the
    // pointer of the prefab that adds most, and the count is still returned.
    static std::uint64_t count(const std::string& file, const nlohmann::json& node,
                               const std::string& pointer, AssetCache& assets,
                               std::vector<std::string>& errors);
    // The same count for a prefab's root, without judging it.
    static std::uint64_t objectsIn(const nlohmann::json& root, AssetCache& assets);
};

}  // namespace engine
