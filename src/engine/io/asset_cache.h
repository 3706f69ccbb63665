#pragma once

#include <filesystem>
#include <map>
#include <memory>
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

    // A prefab placed inside a prefab that is still being built would include itself for ever:
    // the chain "a.json → b.json → a.json" when `path` is one of those, else empty.
    std::string inclusionCycle(const std::string& path) const;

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
};

}  // namespace engine
