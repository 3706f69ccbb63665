#include "app/scene_watcher.h"

namespace app {

namespace fs = std::filesystem;

SceneWatcher::SceneWatcher(fs::path sceneFile, fs::path dataDir)
    : sceneFile_(std::move(sceneFile)), dataDir_(std::move(dataDir)), last_(snapshot()) {}

bool SceneWatcher::changed() {
    Snapshot now = snapshot();
    if (now == last_) return false;
    last_ = std::move(now);
    return true;
}

SceneWatcher::Snapshot SceneWatcher::snapshot() const {
    // Files vanish and reappear while editors save; a file missing for a moment is a change too.
    Snapshot out;
    std::error_code ec;
    if (auto t = fs::last_write_time(sceneFile_, ec); !ec) out[sceneFile_] = t;
    for (auto it = fs::recursive_directory_iterator(dataDir_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        if (auto t = fs::last_write_time(it->path(), ec); !ec) out[it->path()] = t;
        ec.clear();
    }
    return out;
}

}  // namespace app
