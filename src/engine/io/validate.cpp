#include "engine/io/validate.h"

#include <algorithm>
#include <filesystem>

#include "engine/io/asset_cache.h"
#include "engine/io/build_list.h"
#include "engine/io/data_path.h"
#include "engine/io/problem_report.h"

namespace engine {

namespace fs = std::filesystem;

std::vector<std::string> validateDataFile(AssetCache& assets, const std::string& path,
                                          bool outsideData) {
    std::vector<std::string> errors;
    if (!outsideData && path == "build.json") {
        BuildList list;
        list.load(assets.dataDir().string(), errors);
        for (auto& scene : list.scenes()) {
            std::string why;
            if (resolveDataPath(assets.dataDir(), scene, why) &&
                !fs::exists(assets.dataDir() / scene))
                errors.push_back("build.json: /scenes: scene \"" + scene + "\" does not exist");
        }
        return errors;
    }
    std::string why;
    std::optional<fs::path> file =
        outsideData ? std::optional<fs::path>(path) : resolveDataPath(assets.dataDir(), path, why);
    std::optional<nlohmann::json> j;
    if (file) j = readJsonFile(*file, why);
    if (!j) {
        errors.push_back(path + ": /: " + why);
        return errors;
    }
    // Scenes list objects; everything else names its type.
    if (j->is_object() && !j->contains("type")) {
        loadSceneFile(path, !outsideData, -1, assets, errors);
        explainProblems(path, *j, errors);
        return errors;
    }
    if (outsideData) {
        errors.push_back(path + ": /: only scene files may lie outside the data folder");
        return errors;
    }
    assets.load(path, errors);
    explainProblems(path, *j, errors);
    return errors;
}

std::vector<std::string> listDataFiles(const std::string& dataDir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dataDir, ec);
         it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_regular_file() && it->path().extension() == ".json")
            out.push_back(fs::relative(it->path(), dataDir).generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine
