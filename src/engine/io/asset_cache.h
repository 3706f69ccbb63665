#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/world_module.h"
#include "engine/reflect/asset.h"

namespace engine {

class World;

// Loads data assets and prefabs by data-relative path, once each: the same path always gives the
// same object. A file that fails to load keeps its errors and is reported again to every user.
// Each world gets its own, as a module the file layer registers, so the world does not own the
// file layer; tools use one on its own.
class AssetCache final : public WorldModule {
  public:
    explicit AssetCache(std::filesystem::path dataDir);
    ~AssetCache() override;

    // The world's own cache.
    static AssetCache& of(World& world);

    const std::filesystem::path& dataDir() const { return dataDir_; }

    std::shared_ptr<Asset> load(const std::string& path, std::vector<std::string>& errors);

    // The file a data-relative path names, checked to lie inside the data folder (see
    // resolveDataPath), or none with `why`. Remembered until forgetFiles.
    const std::filesystem::path* locate(const std::string& path, std::string& why);

    // For code that needs an asset that must exist (throws with the file's errors).
    template <class T>
    std::shared_ptr<T> get(const std::string& path) {
        std::vector<std::string> errors;
        auto a = std::dynamic_pointer_cast<T>(load(path, errors));
        if (!a)
            throw std::runtime_error(errors.empty() ? path + ": wrong asset type" : errors.front());
        return a;
    }

    // Registers an asset made in code under a path (tests, generated content).
    void put(const std::string& path, std::shared_ptr<Asset> asset);
    // Forgets every file read so far, so the next loads see the disk again (live reload). Assets
    // already handed out stay valid.
    void forgetFiles();

    // The objects the prefab at `path` builds with the prefabs it places expanded, counted from
    // the files alone: nothing is loaded or built for it, so whatever the load builds afterwards
    // is built in the same order as without the count. 0 for what is no readable prefab, or one
    // met again while it is being counted (its load says what is wrong).
    std::uint64_t objectCount(const std::string& path);
    // A prefab placed inside a prefab whose objects are still being made would include itself
    // for ever: the chain "a.json → b.json → a.json" when `path` is one of those, else empty.
    std::string inclusionCycle(const std::string& path) const;
    // Marks a prefab's objects as being made for the life of the scope. Only its objects: the
    // assets its fields name may lead back to it (a pickup's resource whose model holds the
    // pickup), which is no inclusion, whichever file happens to load first.
    class Inclusion {
      public:
        Inclusion(AssetCache& cache, const std::string& path);
        ~Inclusion();
        Inclusion(const Inclusion&) = delete;
        Inclusion& operator=(const Inclusion&) = delete;

      private:
        AssetCache& cache_;
    };

  private:
    struct Entry {
        std::shared_ptr<Asset> asset;
        std::vector<std::string> errors;
        bool loading = false;
        bool fromFile = true;
    };
    std::shared_ptr<Asset> loadFile(const std::string& path, const std::filesystem::path& file,
                                    Entry& entry);

    std::filesystem::path dataDir_;
    std::map<std::string, Entry> entries_;
    // Paths as written that were found inside the data folder, with the file each names: a level
    // names the same few assets thousands of times, and every check walks the disk.
    std::map<std::string, std::filesystem::path, std::less<>> located_;
    std::vector<std::string> prefabsBeingBuilt_;  // outermost first
    std::map<std::string, std::uint64_t> objectCounts_;
    std::vector<std::string> counting_;
    // Prefab files read for counting, taken by their load so each is read once.
    std::map<std::string, nlohmann::json> readForCounting_;
};

}  // namespace engine
