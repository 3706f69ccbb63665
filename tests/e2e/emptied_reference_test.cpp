#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/world.h"
#include "engine/io/asset_cache.h"
#include "engine/io/build_list.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::TempDir;

// Every reference and asset a shipped scene or prefab sets in a component's fields.
void collectReferences(const json& value, const json::json_pointer& at, bool inFields,
                       std::vector<json::json_pointer>& out) {
    if (value.is_object()) {
        if (inFields && (value.contains("ref") || value.contains("asset"))) out.push_back(at);
        for (const auto& [key, child] : value.items())
            collectReferences(child, at / key, inFields || key == "fields" || key == "overrides",
                              out);
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i)
            collectReferences(value[i], at / i, inFields, out);
    }
}

// Loads `scene` from `data` and plays a second of it, in a process of its own so that a crash
// is this variant's failure and not the test program's end. The child's exit status.
int playInChild(const fs::path& data, const std::string& scene) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        engine::WorldConfig config;
        config.dataDir = data.string();
        engine::World world(config);
        std::vector<std::string> errors;
        auto loaded = engine::loadSceneFile(scene, true, -1, engine::AssetCache::of(world), errors);
        if (loaded) {
            world.setScene(std::move(loaded));
            for (int frame = 0; frame < 60; ++frame) world.frame(1.f / 60.f);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

// Each reference or asset of every shipped file set to null, then removed: the file is refused
// or plays, and nothing crashes (a required field left empty switches its component off).
TEST(EmptiedReferenceTest, NoShippedFileCrashesWithAnyOneReferenceEmptied) {
    TempDir dir;
    const fs::path data = dir.path() / "data";
    fs::copy(testing_support::dataDir(), data, fs::copy_options::recursive);
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(data))
        if (e.path().extension() == ".json" && e.path().filename() != "build.json") {
            const std::string relative = fs::relative(e.path(), data).string();
            if (relative.rfind("scenes/", 0) == 0 || relative.rfind("prefabs/", 0) == 0)
                files.push_back(relative);
        }
    std::sort(files.begin(), files.end());
    int variants = 0;
    for (const std::string& file : files) {
        std::ifstream in(data / file);
        const json original = json::parse(in);
        std::vector<json::json_pointer> references;
        collectReferences(original, json::json_pointer(), false, references);
        // A prefab plays as the one object of a scene of its own.
        const bool isPrefab = file.rfind("prefabs/", 0) == 0;
        if (isPrefab)
            dir.write("data/scenes/variant.json",
                      json{{"name", "Variant"}, {"objects", {{{"prefab", file}}}}});
        const std::string scene = isPrefab ? "scenes/variant.json" : file;
        for (const json::json_pointer& at : references) {
            for (const bool remove : {false, true}) {
                json variant = original;
                if (remove) {
                    json& parent = variant.at(at.parent_pointer());
                    if (parent.is_object())
                        parent.erase(at.back());
                    else
                        parent.erase(static_cast<std::size_t>(std::stoul(at.back())));
                } else {
                    variant.at(at) = nullptr;
                }
                dir.write("data/" + file, variant.dump());
                const int status = playInChild(data, scene);
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                    << file << " " << at.to_string() << (remove ? " removed" : " null")
                    << ": the run died (status " << status << ")";
                ++variants;
            }
        }
        dir.write("data/" + file, original.dump());
    }
    EXPECT_GT(variants, 0);
}

}  // namespace
