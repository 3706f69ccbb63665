#pragma once

#include <string>
#include <vector>

namespace engine {

class AssetCache;

// Checks one data file by its kind (build list, scene, prefab or asset) and returns every problem.
// `path` is data-relative unless `outsideData` is set (a scene file from anywhere).
std::vector<std::string> validateDataFile(AssetCache& assets, const std::string& path,
                                          bool outsideData = false);

// Every JSON file under the data folder, data-relative, sorted.
std::vector<std::string> listDataFiles(const std::string& dataDir);

}  // namespace engine
