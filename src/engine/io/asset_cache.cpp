/*
 * Turns a data path into a shared asset by reading its JSON once and keeping the object, or the
 * errors, under the normalised path. A load resolves the path to a file first, then enters the
 * path in the map before parsing, so references that lead back find the object being filled.
 * Prefabs are compiled into a template; other types are filled field by field through the type
 * registry. Counting a prefab's objects can come before its load and then hands over the parsed
 * JSON. forgetFiles must not run during a load, which holds references into these maps.
 */
#include "engine/io/asset_cache.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/io/build_limit.h"
#include "engine/io/data_path.h"
#include "engine/io/json_reader.h"
#include "engine/io/name_suggestion.h"
#include "engine/io/object_builder.h"
#include "engine/io/prefab.h"
#include "engine/io/prefab_template.h"
#include "engine/io/problem_limit.h"
#include "engine/io/registry_names.h"
#include "engine/io/schema.h"
#include "engine/reflect/type_registry.h"

namespace engine {

namespace {

const ModuleRegistration assetsPerWorld("assets", [](World& world) {
    return std::make_unique<AssetCache>(world.config().dataDir);
});

// Assets may name other assets but no scene objects.
class AssetReadContext : public ReadContext {
  public:
    AssetReadContext(std::string file, std::vector<std::string>& errors, AssetCache& cache,
                     std::string pointer)
        : ReadContext(std::move(file), errors, std::move(pointer)), cache_(cache) {}
    // The list is local so that the test at the end sees this load's errors alone, not earlier
    // ones of the referring file. Any error makes the reference null, and is also reported at the
    // field that made it.
    std::shared_ptr<Asset> resolveAsset(const std::string& path) override {
        std::vector<std::string> errors;
        auto a = cache_.load(path, errors);
        for (auto& e : errors) error(e);
        return errors.empty() ? a : nullptr;
    }
    std::string suggestion(const std::string& typed,
                           const std::vector<std::string>& candidates) const override {
        return didYouMean(typed, candidates);
    }

  private:
    AssetCache& cache_;
};

}  // namespace

AssetCache::AssetCache(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}
AssetCache::~AssetCache() = default;

AssetCache& AssetCache::of(World& world) { return *world.module<AssetCache>(); }

// Replaces whatever the path held. The entry is marked as not from a file, which is what keeps it
// through forgetFiles. load() still resolves the path before it looks here, so a path that
// locate() refuses fails even when an asset was put under it.
void AssetCache::put(const std::string& path, std::shared_ptr<Asset> asset) {
    asset->setAssetPath(path);
    entries_[normalDataPath(path)] = Entry{std::move(asset), {}, false, false};
}

// The chain starts at the path's own first place, not at the outermost prefab: with a, b and c
// being built, asking for b gives "b → c → b".
std::string AssetCache::inclusionCycle(const std::string& rawPath) const {
    const std::string path = normalDataPath(rawPath);
    auto first = std::find(prefabsBeingBuilt_.begin(), prefabsBeingBuilt_.end(), path);
    if (first == prefabsBeingBuilt_.end()) return {};
    std::string chain;
    for (auto it = first; it != prefabsBeingBuilt_.end(); ++it) chain += *it + " \u2192 ";
    return chain + path;
}

AssetCache::Inclusion::Inclusion(AssetCache& cache, const std::string& path) : cache_(cache) {
    cache_.prefabsBeingBuilt_.push_back(normalDataPath(path));
}

// Removes the last path, whichever it is, so scopes must end in the reverse order of their start.
AssetCache::Inclusion::~Inclusion() { cache_.prefabsBeingBuilt_.pop_back(); }

std::shared_ptr<Asset> AssetCache::load(const std::string& rawPath,
                                        std::vector<std::string>& errors) {
    std::string why;
    const std::filesystem::path* file = locate(rawPath, why);
    if (!file) {
        errors.push_back(printablePath(rawPath) + ": /: " + why);
        return nullptr;
    }
    const std::string path = normalDataPath(rawPath);
    // References to map elements survive later insertions, so `entry` stays valid while nested
    // loads add their own.
    auto [it, inserted] = entries_.try_emplace(path);
    Entry& entry = it->second;
    if (inserted) {
        entry.loading = true;
        try {
            loadFile(path, *file, entry);
        } catch (const std::bad_alloc&) {
            entry.errors.push_back(path + ": /: out of memory while loading");
        }
        entry.loading = false;
        ProblemLimit::apply(entry.errors);
        // One error is enough to drop the asset. The entry itself stays, so later loads repeat the
        // errors without reading the file again.
        if (!entry.errors.empty()) entry.asset.reset();
    }
    // An asset that refers back to one still loading gets the (same) object being filled in.
    for (auto& e : entry.errors) errors.push_back(e);
    return entry.asset;
}

// Keyed by the path as written, so two spellings of one file take two entries here but share one
// in entries_. Failures are not stored and are resolved again on the next call. The returned
// pointer holds until forgetFiles.
const std::filesystem::path* AssetCache::locate(const std::string& path, std::string& why) {
    auto located = located_.find(path);
    if (located == located_.end()) {
        auto file = resolveDataPath(dataDir_, path, why);
        if (!file) return nullptr;
        located = located_.emplace(path, std::move(*file)).first;
    }
    return &located->second;
}

std::shared_ptr<Asset> AssetCache::loadFile(const std::string& path,
                                            const std::filesystem::path& file, Entry& entry) {
    std::vector<std::string> problems;
    std::optional<json> j;
    if (auto counted = readForCounting_.find(path); counted != readForCounting_.end()) {
        j = std::move(counted->second);
        readForCounting_.erase(counted);
    } else {
        j = JsonReader::readFile(file, problems);
    }
    for (auto& p : problems) entry.errors.push_back(path + ": " + p);
    if (!j) return nullptr;
    if (!j->is_object() || !j->contains("type") || !(*j)["type"].is_string()) {
        entry.errors.push_back(path + ": /type: expected the asset type name");
        return nullptr;
    }
    const std::string typeName = (*j)["type"].get<std::string>();
    if (typeName == "Prefab") {
        // An unknown key is recorded without stopping, so one load reports the prefab's other
        // problems too.
        for (auto& [key, value] : j->items())
            if (key != "type" && key != "root" && key != kSchemaLinkKey)
                entry.errors.push_back(path + ": /" + key + ": unknown key \"" + key + "\"");
        if (!j->contains("root")) {
            entry.errors.push_back(path + ": /root: a prefab needs a root object");
            return nullptr;
        }
        auto prefab = std::make_shared<Prefab>();
        prefab->setAssetPath(path);
        prefab->root = std::move((*j)["root"]);
        // Set before the template is built: a load of this path made meanwhile returns this
        // prefab, with `compiled` still null.
        entry.asset = prefab;
        // Built once here, which also checks it: spawns copy the result.
        prefab->compiled = std::make_shared<PrefabTemplate>(*prefab, *this, entry.errors);
        return prefab;
    }
    const TypeInfo* type = TypeRegistry::instance().find(typeName);
    if (!type || type->kind != TypeKind::Asset || !type->createAsset) {
        entry.errors.push_back(path + ": /type: unknown asset type \"" + typeName + "\"" +
                               didYouMean(typeName, typeNames(TypeKind::Asset)));
        return nullptr;
    }
    for (auto& [key, value] : j->items())
        if (key != "type" && key != "fields" && key != kSchemaLinkKey)
            entry.errors.push_back(path + ": /" + key + ": unknown key \"" + key + "\"");
    auto asset = type->createAsset();
    asset->setAssetPath(path);
    // Set before the fields are read, so that a field leading back to this path gets this object
    // rather than null.
    entry.asset = asset;
    if (j->contains("fields")) {
        const json& fields = (*j)["fields"];
        if (!fields.is_object()) {
            entry.errors.push_back(path + ": /fields: expected an object");
            return nullptr;
        }
        AssetReadContext c(path, entry.errors, *this, "/fields");
        void* self = type->fromAsset(asset.get());
        for (auto& [key, value] : fields.items()) {
            ReadContext::Scope s(c, key);
            const FieldInfo* f = type->field(key);
            if (!f) {
                c.error("unknown field \"" + key + "\" of " + typeName +
                        didYouMean(key, fieldNames(*type)));
                continue;
            }
            ObjectBuilder::readField(*f, self, value, c);
        }
    }
    return asset;
}

std::uint64_t AssetCache::objectCount(const std::string& rawPath) {
    std::string why;
    const std::filesystem::path* file = locate(rawPath, why);
    if (!file) return 0;
    const std::string path = normalDataPath(rawPath);
    if (auto known = objectCounts_.find(path); known != objectCounts_.end()) return known->second;
    // A loaded prefab already knows its count. One that failed, or whose template is still being
    // built, gives 0, as does an asset of another type.
    if (auto loaded = entries_.find(path); loaded != entries_.end()) {
        const auto prefab = std::dynamic_pointer_cast<Prefab>(loaded->second.asset);
        return prefab && prefab->compiled ? prefab->compiled->objectCount() : 0;
    }
    // Met again inside its own count: 0 ends the recursion, where a prefab placing itself would go
    // on without end.
    if (std::find(counting_.begin(), counting_.end(), path) != counting_.end()) return 0;
    std::vector<std::string> ignored;
    std::optional<json> j = JsonReader::readFile(*file, ignored);
    if (!j || !j->is_object() || !j->contains("root") || !j->contains("type") ||
        (*j)["type"] != "Prefab")
        return 0;
    counting_.push_back(path);
    const std::uint64_t n = BuildLimit::objectsIn((*j)["root"], *this);
    counting_.pop_back();
    objectCounts_[path] = n;
    // Moved only now, because the count above reads from this JSON.
    readForCounting_.emplace(path, std::move(*j));
    return n;
}

void AssetCache::forgetFiles() {
    objectCounts_.clear();
    readForCounting_.clear();
    // Assets made in code have no file to read back, so they stay. Links may have changed too.
    located_.clear();
    // Failed loads go as well, so a corrected file is read afresh. erase returns the next
    // iterator, as the erased one is no longer usable.
    for (auto it = entries_.begin(); it != entries_.end();)
        it = it->second.fromFile ? entries_.erase(it) : std::next(it);
}

}  // namespace engine
