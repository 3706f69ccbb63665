/*
 * Reads the ordered list of scenes from build.json and turns one scene file into a live Scene.
 * Loading a scene goes from cheap checks to costly ones: path, JSON, top-level keys, object count,
 * and only then building objects and resolving their fields. Problems are gathered in the caller's
 * error list, and comparing its size with an earlier mark tells whether this load failed. A caller
 * must therefore pass a list that nothing else shrinks meanwhile.
 */
#include "engine/io/build_list.h"

#include "engine/io/asset_cache.h"
#include "engine/io/build_limit.h"
#include "engine/io/data_path.h"
#include "engine/io/json_reader.h"
#include "engine/io/object_builder.h"
#include "engine/io/problem_limit.h"
#include "engine/io/schema.h"
#include "engine/reflect/required_fields.h"

namespace engine {

bool BuildList::load(const std::string& dataDir, std::vector<std::string>& errors) {
    const std::string file = "build.json";
    // The error_code overload reports a failed lookup as false instead of throwing, so an
    // unreadable folder ends up here as well.
    if (std::error_code ec; !std::filesystem::is_directory(dataDir, ec)) {
        errors.push_back("data folder " + printablePath(dataDir) +
                         ": no such folder (name one with --data DIR)");
        return false;
    }
    std::string why;
    // Confined like every other data file: a link leading out of the data folder is refused, so
    // no message ever quotes a file from elsewhere.
    const std::optional<std::filesystem::path> onDisk = resolveDataPath(dataDir, file, why);
    if (!onDisk) {
        errors.push_back(file + ": /: " + why);
        return false;
    }
    std::vector<std::string> problems;
    auto j = JsonReader::readFile(*onDisk, problems);
    for (auto& p : problems) errors.push_back(file + ": " + p);
    if (!j) return false;
    // From this mark on, any added error makes load return false, though the loops below carry on
    // to report every bad entry in one run.
    const std::size_t before = errors.size();
    // The order matters: contains is asked before [], which on a non-const object would insert a
    // missing key.
    if (!j->is_object() || !j->contains("scenes") || !(*j)["scenes"].is_array()) {
        errors.push_back(file + ": /scenes: expected a list of scene paths");
        return false;
    }
    for (auto& [key, value] : j->items())
        if (key != "scenes") errors.push_back(file + ": /" + key + ": unknown key \"" + key + "\"");
    // The old list is dropped only once the file has the right shape; the earlier returns leave it
    // as it was.
    scenes_.clear();
    const json& scenes = (*j)["scenes"];
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const std::string ptr = file + ": /scenes/" + std::to_string(i) + ": ";
        if (!scenes[i].is_string()) {
            errors.push_back(ptr + "expected a scene path");
            continue;
        }
        const std::string path = scenes[i].get<std::string>();
        // A path that does not resolve is reported but still listed, so the entries after it keep
        // their index. The list may be filled even when load returns false.
        if (!resolveDataPath(dataDir, path, why)) errors.push_back(ptr + why);
        scenes_.push_back(path);
    }
    return errors.size() == before;
}

// Compares normalised paths, so "scenes/./a.json" finds "scenes/a.json". The text alone is
// compared, without touching the disk. A scene listed twice gives its first index, an unlisted one
// -1.
int BuildList::indexOf(const std::string& scenePath) const {
    for (std::size_t i = 0; i < scenes_.size(); ++i)
        if (std::filesystem::path(scenes_[i]).lexically_normal() ==
            std::filesystem::path(scenePath).lexically_normal())
            return static_cast<int>(i);
    return -1;
}

namespace {

std::unique_ptr<Scene> readSceneFile(const std::string& path, bool pathIsDataRelative,
                                     int buildIndex, AssetCache& assets,
                                     std::vector<std::string>& errors,
                                     std::vector<std::string>* warnings) {
    // Taken before the file is read, so problems from the JSON reader also count as a failure at
    // the end.
    const std::size_t before = errors.size();
    std::string why;
    std::optional<std::filesystem::path> file;
    // A data-relative path is confined to the data folder by resolveDataPath; any other path is
    // opened as given, and then the check on file below cannot fail.
    if (pathIsDataRelative)
        file = resolveDataPath(assets.dataDir(), path, why);
    else
        file = std::filesystem::path(path);
    if (!file) {
        errors.push_back(path + ": /: " + why);
        return nullptr;
    }
    std::vector<std::string> problems;
    std::optional<json> j = JsonReader::readFile(*file, problems);
    for (auto& p : problems) errors.push_back(path + ": " + p);
    if (!j) return nullptr;
    if (!j->is_object()) {
        errors.push_back(path + ": /: expected a scene object");
        return nullptr;
    }
    // A top-level "type" marks a prefab or an asset. Catching it here gives one clear message
    // instead of an unknown-key error for each of its keys.
    if (j->contains("type") && (*j)["type"].is_string()) {
        const std::string kind = (*j)["type"].get<std::string>();
        errors.push_back(path + ": /type: this is " +
                         (kind == "Prefab" ? std::string("a prefab") : "an asset of type " + kind) +
                         ", not a scene" +
                         (kind == "Prefab" ? " (a scene places it as {\"prefab\": its data path})"
                                           : std::string()));
        return nullptr;
    }
    for (auto& [key, value] : j->items())
        if (key != "name" && key != "objects" && key != kSchemaLinkKey)
            errors.push_back(path + ": /" + key + ": unknown key \"" + key + "\"");
    // The file name without its extension is the default: "scenes/level1.json" becomes "level1"
    // unless "name" holds a string.
    std::string name = std::filesystem::path(path).stem().string();
    if (j->contains("name")) {
        if ((*j)["name"].is_string())
            name = (*j)["name"].get<std::string>();
        else
            errors.push_back(path + ": /name: expected a string");
    }
    // Counted before anything is built: a few small prefabs may expand past any memory.
    if (j->contains("objects")) {
        // count returns the number even past the limit, so a refusal shows only as a new error.
        // This separate mark keeps an earlier problem, such as an unknown key, from stopping the
        // build and hiding the problems found there.
        const std::size_t counted = errors.size();
        BuildLimit::count(path, (*j)["objects"], "/objects", assets, errors);
        if (errors.size() != counted) return nullptr;
    }
    auto scene = std::make_unique<Scene>(name, buildIndex);
    {
        // Lives until the closing brace of this block, so it spans the building of objects, the
        // resolving of fields and the checks, and has ended before the scene is handed on.
        Scene::Construction building(*scene);
        ObjectBuilder builder(*scene, assets, errors);
        if (j->contains("objects")) {
            const json& objects = (*j)["objects"];
            if (!objects.is_array()) {
                errors.push_back(path + ": /objects: expected an array");
            } else {
                for (std::size_t i = 0; i < objects.size(); ++i)
                    builder.build(objects[i], path, "/objects/" + std::to_string(i), nullptr,
                                  nullptr);
            }
        }
        // Runs after the loop, when every object of the file has been through the builder, so
        // fields are not resolved against a half-built scene.
        builder.resolveFields();
        // Only a scene without errors so far is checked for spawn chains; its findings join the
        // same list and fail the load below.
        if (errors.size() == before) builder.checkSpawnChains(errors);
        if (warnings) builder.collectEmptyRequired(*warnings);
    }
    if (errors.size() != before) {
        // Passes the mark along so that the limiting starts at this file's problems, not at those
        // the caller already had.
        ProblemLimit::apply(errors, before);
        return nullptr;
    }
    // Validation has warned of each already; its trial run must not crash on them either.
    for (GameObject* root : scene->roots()) switchOffWhereRequiredIsEmpty(*root, !warnings);
    return scene;
}

}  // namespace

std::unique_ptr<Scene> loadSceneFile(const std::string& path, bool pathIsDataRelative,
                                     int buildIndex, AssetCache& assets,
                                     std::vector<std::string>& errors,
                                     std::vector<std::string>* warnings) {
    // Unwinding frees the partly built scene, which a unique_ptr owns, before the handler turns
    // the failure into an ordinary error and a null result.
    try {
        return readSceneFile(path, pathIsDataRelative, buildIndex, assets, errors, warnings);
    } catch (const std::bad_alloc&) {
        errors.push_back(path + ": /: out of memory while loading");
        return nullptr;
    }
}

}  // namespace engine
