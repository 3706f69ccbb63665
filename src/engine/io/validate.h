#pragma once

#include <string>
#include <vector>

namespace engine {

class AssetCache;

// Checks one data file by its kind (build list, scene, prefab or asset) and returns every problem.
// `path` is data-relative unless `outsideData` is set (a scene file from anywhere). Required
// references a scene leaves empty are not problems: they go to `warnings` when it is given.
std::vector<std::string> validateDataFile(AssetCache& assets, const std::string& path,
                                          bool outsideData = false,
                                          std::vector<std::string>* warnings = nullptr);

// Builds the scene the way the game will and runs its first frame in a world of its own: what only
// shows when objects spawn (a template that builds itself into its own copy) is reported from the
// error lines of that frame as "FILE: /: first frame: ...". Call it for scenes that load. What
// the built scene shows cannot work as placed (a turret with nothing in reach) goes to
// `placement` when it is given.
std::vector<std::string> tryFirstFrame(const std::string& dataDir, const std::string& path,
                                       bool outsideData = false,
                                       std::vector<std::string>* placement = nullptr);

// Every JSON file under the data folder, data-relative, sorted.
std::vector<std::string> listDataFiles(const std::string& dataDir);

}  // namespace engine
