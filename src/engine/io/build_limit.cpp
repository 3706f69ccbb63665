/*
 * Counts how many objects a scene or prefab builds without building them. Counter walks the JSON
 * tree, adding one for each plain object and the cached count of each placed prefab, and records
 * each prefab path's share as it goes. The count is judged only after the walk, so an error can
 * name the prefab with the largest share.
 */
#include "engine/io/build_limit.h"

#include <limits>
#include <map>

#include "engine/io/asset_cache.h"
#include "engine/io/problem_limit.h"

namespace engine {

namespace {

using nlohmann::json;

// Adds without wrapping: a sum past the 64-bit maximum stays at that maximum. Prefabs nested
// tenfold could otherwise wrap round to a small number and pass the limit.
std::uint64_t plus(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b
               ? std::numeric_limits<std::uint64_t>::max()
               : a + b;
}

// What each prefab path adds in all, and where it is first placed.
struct Share {
    std::uint64_t objects = 0;
    std::string pointer;
};

class Counter {
  public:
    explicit Counter(AssetCache& assets) : assets_(assets) {}

    std::uint64_t object(const json& o, const std::string& pointer) {
        if (!o.is_object()) return 0;
        std::uint64_t n = 1;
        if (o.contains("prefab") && o["prefab"].is_string()) {
            const std::string path = o["prefab"].get<std::string>();
            // The prefab's own count replaces the 1, since it covers the root too. A prefab of 10
            // objects placed with two plain children under "children" gives 12.
            n = assets_.objectCount(path);
            Share& s = shares_[path];
            // Only the first placement sets the pointer; later ones just add to the share.
            if (s.pointer.empty()) s.pointer = pointer + "/prefab";
            s.objects = plus(s.objects, n);
        }
        if (o.contains("children")) n = plus(n, list(o["children"], pointer + "/children"));
        return n;
    }

    std::uint64_t list(const json& objects, const std::string& pointer) {
        if (!objects.is_array()) return 0;
        std::uint64_t n = 0;
        for (std::size_t i = 0; i < objects.size(); ++i)
            n = plus(n, object(objects[i], pointer + "/" + std::to_string(i)));
        return n;
    }

    // The prefab that adds most, if any adds anything.
    const std::pair<const std::string, Share>* largest() const {
        const std::pair<const std::string, Share>* best = nullptr;
        // The map is ordered by path and the comparison is strict, so on a tie the alphabetically
        // first path wins.
        for (const auto& entry : shares_)
            if (entry.second.objects > 0 && (!best || entry.second.objects > best->second.objects))
                best = &entry;
        return best;
    }

  private:
    AssetCache& assets_;
    std::map<std::string, Share> shares_;
};

}  // namespace

std::uint64_t BuildLimit::objectsIn(const json& root, AssetCache& assets) {
    return Counter(assets).object(root, "");
}

std::uint64_t BuildLimit::count(const std::string& file, const json& node,
                                const std::string& pointer, AssetCache& assets,
                                std::vector<std::string>& errors) {
    Counter counter(assets);
    // An array is counted as a scene's list, anything else as a prefab's root; a non-object root
    // counts 0.
    const bool scene = node.is_array();
    const std::uint64_t n = scene ? counter.list(node, pointer) : counter.object(node, pointer);
    if (n <= kMaxObjects) return n;
    std::string where = pointer;
    std::string from;
    if (const auto* top = counter.largest()) {
        where = top->second.pointer;
        from = ", " + countText(top->second.objects) + " of them from " + top->first;
    }
    errors.push_back(file + ": " + where + ": the " + (scene ? "scene" : "prefab") +
                     " would build " + countText(n) + " objects with its prefabs expanded" + from +
                     "; a scene or prefab may build at most " + countText(kMaxObjects));
    return n;
}

}  // namespace engine
