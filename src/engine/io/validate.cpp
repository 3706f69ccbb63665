#include "engine/io/validate.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/asset_cache.h"
#include "engine/io/build_list.h"
#include "engine/io/data_path.h"
#include "engine/io/field_checks.h"
#include "engine/io/json_reader.h"
#include "engine/io/object_builder.h"
#include "engine/io/problem_report.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// A prefab's own copies as its components start, checked on one placement of it (a scene's
// load checks the prefabs it places the same way).
void checkSpawnChainsOf(AssetCache& assets, const std::string& prefab,
                        std::vector<std::string>& errors) {
    Scene trial("validate " + prefab);
    Scene::Construction building(trial);
    ObjectBuilder builder(trial, assets, errors);
    builder.build(nlohmann::json{{"prefab", prefab}}, prefab, "/", nullptr, nullptr);
    builder.resolveFields();
    builder.checkSpawnChains(errors);
}

}  // namespace

std::vector<std::string> validateDataFile(AssetCache& assets, const std::string& path,
                                          bool outsideData, std::vector<std::string>* warnings) {
    std::vector<std::string> errors;
    if (!outsideData && path == "build.json") {
        BuildList list;
        // A run of one --scene file needs no list, but a game needs a first level.
        if (list.load(assets.dataDir().string(), errors) && list.scenes().empty())
            errors.push_back("build.json: /scenes: the game needs at least one scene");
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
    if (!file) {
        errors.push_back(printablePath(path) + ": /: " + why);
        return errors;
    }
    std::vector<std::string> problems;
    std::optional<nlohmann::json> j = JsonReader::readFile(*file, problems);
    for (auto& p : problems) errors.push_back(path + ": " + p);
    if (!j) return errors;
    // Numbers out of range and records that disagree with their assets, in any kind of file.
    std::vector<std::string> unset;
    checkFieldValues(path, *j, assets, errors, unset);
    // Scenes list objects; everything else names its type.
    if (j->is_object() && !j->contains("type")) {
        if (loadSceneFile(path, !outsideData, -1, assets, errors, &unset)) {
            const auto running =
                tryFirstFrame(assets.dataDir().string(), path, outsideData, &unset);
            errors.insert(errors.end(), running.begin(), running.end());
        }
        explainProblems(path, *j, errors);
        // Warnings read like the errors: objects named, sorted by location.
        explainProblems(path, *j, unset);
        if (warnings) warnings->insert(warnings->end(), unset.begin(), unset.end());
        return errors;
    }
    if (outsideData) {
        errors.push_back(path + ": /: only scene files may lie outside the data folder");
        return errors;
    }
    if (assets.load(path, errors) && errors.empty() && (*j)["type"] == "Prefab")
        checkSpawnChainsOf(assets, path, errors);
    explainProblems(path, *j, errors);
    explainProblems(path, *j, unset);
    if (warnings) warnings->insert(warnings->end(), unset.begin(), unset.end());
    return errors;
}

std::vector<std::string> tryFirstFrame(const std::string& dataDir, const std::string& path,
                                       bool outsideData, std::vector<std::string>* placement) {
    std::vector<std::string> errors;
    // The trial world owns its clocks and random source, so a running world is left as it was.
    WorldConfig config;
    config.dataDir = dataDir;
    World world(config);
    // Empty required references are validation's warnings, not lines of the trial run.
    std::vector<std::string> warnings;
    auto scene = loadSceneFile(path, !outsideData, -1, AssetCache::of(world), errors, &warnings);
    if (!scene) return errors;
    const int listener = Log::addListener([&](LogSeverity severity, std::string_view text) {
        if (severity == LogSeverity::Error)
            errors.push_back(path + ": /: first frame: " + std::string(text));
    });
    try {
        world.setScene(std::move(scene));
        if (placement) {
            std::vector<std::string> found;
            checkScene(world.scene(), found);
            for (auto& w : found) placement->push_back(path + ": /: " + w);
        }
        world.frame(0.f);
    } catch (const std::exception& e) {
        errors.push_back(path + ": /: first frame: " + e.what());
    }
    Log::removeListener(listener);
    return errors;
}

std::vector<std::string> listDataFiles(const std::string& dataDir) {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error code passed in, a folder that cannot be opened gives an empty list instead of
    // an exception.
    for (auto it = fs::recursive_directory_iterator(dataDir, ec);
         it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_regular_file() && it->path().extension() == ".json")
            out.push_back(fs::relative(it->path(), dataDir).generic_string());
    }
    // Directory iteration has no specified order, so sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine
