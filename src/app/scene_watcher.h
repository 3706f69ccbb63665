#pragma once

#include <filesystem>
#include <map>

namespace app {

// Notices when a level's files change on disk: the scene file and every JSON file of the data
// folder, so an edited prefab or asset counts as well as the scene itself.
class SceneWatcher {
  public:
    SceneWatcher(std::filesystem::path sceneFile, std::filesystem::path dataDir);

    // True once for each change seen since the last call (a file written, added or removed).
    bool changed();

  private:
    using Snapshot = std::map<std::filesystem::path, std::filesystem::file_time_type>;
    Snapshot snapshot() const;

    std::filesystem::path sceneFile_;
    std::filesystem::path dataDir_;
    Snapshot last_;
};

}  // namespace app
