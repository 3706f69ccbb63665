#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/data_folder.h"
#include "engine/core/world.h"
#include "engine/io/asset_cache.h"
#include "engine/io/build_list.h"

namespace app {

struct SessionOptions {
    std::string dataDir = engine::defaultDataDir();
    std::optional<int> level;  // build index
    // Without a level or a scene: start at the saved level (else at level 0).
    bool continueSaved = false;
    std::optional<std::string> scene;  // a scene file anywhere on disk
    float fixedDt = 0.02f;
    std::uint64_t seed = 1;
};

// A running game: the world, the build list and the scene loader, with the first level loaded.
// Shared by the headless runner, the window, screenshots, tests and benchmarks.
class GameSession {
  public:
    // Null with every problem in `errors` when the build list or the first scene does not load.
    static std::unique_ptr<GameSession> start(const SessionOptions& options,
                                              std::vector<std::string>& errors);
    // The same, printing the problems on stderr, as the commands do.
    static std::unique_ptr<GameSession> startOrReport(const SessionOptions& options);

    engine::World& world() { return *world_; }
    const engine::BuildList& buildList() const { return build_; }
    // A scene that failed to load mid-run leaves the running one in place; its problems went to
    // stderr and the run should end as a failure.
    bool sceneLoadFailed() const { return sceneLoadFailed_; }

    // Which version of the running scene's files is played: 1 as started, one more for each
    // reload that took.
    int version() const { return version_; }

    // The file the running scene came from, as a path on disk.
    std::filesystem::path sceneFilePath() const;
    // Reads the running scene's file again, with its prefabs and assets fresh from disk, and
    // swaps it in with the camera kept where it was. False with every problem when it does not
    // load; the running scene then stays as it was.
    bool reloadScene(std::vector<std::string>& errors);

  private:
    // The saved level when it is one of build.json's, else 0 (and one log line says why).
    int savedLevel() const;
    engine::AssetCache& assets() const { return engine::AssetCache::of(*world_); }
    GameSession() = default;
    std::unique_ptr<engine::World> world_;
    engine::BuildList build_;
    std::string sceneFile_;
    bool sceneLoadFailed_ = false;
    int version_ = 1;
};

}  // namespace app
