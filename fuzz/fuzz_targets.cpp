#include "fuzz/fuzz_targets.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "app/input_script.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/asset_cache.h"
#include "engine/io/build_list.h"
#include "engine/io/data_path.h"
#include "engine/io/json_reader.h"
#include "engine/platform/user_data.h"

namespace fuzz {

namespace fs = std::filesystem;

namespace {

// A private copy of the shipped data, so fuzzed files can name real prefabs and assets and so
// nothing a harness writes touches the repository. Made once per process and removed when it
// ends, so no run leaves it in the temporary folder.
class ScratchData {
  public:
    ScratchData() {
        std::random_device rd;
        root_ = fs::temp_directory_path() / ("stackfort-fuzz-" + std::to_string(rd()));
        fs::create_directories(root_);
        fs::copy(STACKFORT_DATA_DIR, root_ / "data", fs::copy_options::recursive);
        engine::UserData::setDirectory(root_ / "user");
        engine::Log::setEchoToStderr(false);
        // No user cache: every fuzzed level is baked afresh, and a long run leaves no bakes.
        ::unsetenv("XDG_CACHE_HOME");
        ::unsetenv("HOME");
    }
    ~ScratchData() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    fs::path data() const { return root_ / "data"; }

  private:
    fs::path root_;
};

// The first call makes the copy and also redirects user data and silences the log echo. Harnesses
// get here through writeInput() first, so all of that is in place before a loader runs.
const fs::path& scratchData() {
    static const ScratchData scratch;
    static const fs::path dir = scratch.data();
    return dir;
}

std::string writeInput(const std::string& relative, const std::uint8_t* data, std::size_t size) {
    const fs::path file = scratchData() / relative;
    fs::create_directories(file.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything reads it. Truncating stops a short input from keeping the tail of a longer
    // earlier one.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return relative;
}

std::vector<std::string> sceneFile(const std::uint8_t* data, std::size_t size) {
    const std::string path = writeInput("fuzz/scene.json", data, size);
    // A new cache for each input, so that nothing cached from the previous one under the same path
    // is used.
    engine::AssetCache assets(scratchData());
    std::vector<std::string> errors;
    engine::loadSceneFile(path, true, -1, assets, errors);
    return errors;
}

std::vector<std::string> prefabFile(const std::uint8_t* data, std::size_t size) {
    const std::string path = writeInput("fuzz/prefab.json", data, size);
    engine::AssetCache assets(scratchData());
    std::vector<std::string> errors;
    assets.load(path, errors);
    return errors;
}

std::vector<std::string> assetFile(const std::uint8_t* data, std::size_t size) {
    // Under assets/ beside the real kinds, so that paths relative to it reach them.
    const std::string path = writeInput("assets/fuzz.json", data, size);
    engine::AssetCache assets(scratchData());
    std::vector<std::string> errors;
    assets.load(path, errors);
    return errors;
}

std::vector<std::string> buildList(const std::uint8_t* data, std::size_t size) {
    // This replaces the copied build.json, and it stays replaced for later calls in the process.
    writeInput("build.json", data, size);
    engine::BuildList list;
    std::vector<std::string> errors;
    list.load(scratchData().string(), errors);
    return errors;
}

std::vector<std::string> inputScript(const std::uint8_t* data, std::size_t size) {
    const std::string path = writeInput("fuzz/input.json", data, size);
    app::InputScript script;
    std::vector<std::string> errors;
    // The script gets a full path, not one relative to the data folder as the scene and asset
    // loaders do.
    script.load((scratchData() / path).string(), errors);
    return errors;
}

// The whole way a level goes: loaded, made live and run for a few frames.
std::vector<std::string> sceneRun(const std::uint8_t* data, std::size_t size) {
    const std::string path = writeInput("fuzz/level.json", data, size);
    engine::WorldConfig config;
    config.dataDir = scratchData().string();
    engine::World world(config);
    std::vector<std::string> errors;
    auto scene = engine::loadSceneFile(path, true, -1, engine::AssetCache::of(world), errors);
    // Input that yields no scene stops here; only the rest reaches the frame loop, whose own
    // problems are not added to errors.
    if (!scene) return errors;
    world.setScene(std::move(scene));
    for (int i = 0; i < 3; ++i) world.frame(1.f / 60.f);
    return errors;
}

// Files written over the scratch data for one run and put back after it.
class Overlay {
  public:
    // Each of `files` (data path to its text, or to a JSON value written as JSON); paths that do
    // not stay inside the data folder are left out.
    explicit Overlay(const nlohmann::json& files) {
        for (auto& [path, content] : files.items()) {
            std::string why;
            const auto file = engine::resolveDataPath(scratchData(), path, why);
            std::error_code ec;
            if (!file || fs::is_directory(*file, ec)) continue;
            Saved saved{*file, fs::exists(*file, ec), {}};
            if (saved.existed) saved.text = read(*file);
            fs::create_directories(file->parent_path(), ec);
            std::ofstream(*file, std::ios::binary | std::ios::trunc)
                << (content.is_string() ? content.get<std::string>() : content.dump(1));
            saved_.push_back(std::move(saved));
        }
    }
    ~Overlay() {
        for (const Saved& s : saved_) {
            std::error_code ec;
            if (s.existed)
                std::ofstream(s.file, std::ios::binary | std::ios::trunc) << s.text;
            else
                fs::remove(s.file, ec);
        }
    }
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

  private:
    struct Saved {
        fs::path file;
        bool existed;
        std::string text;
    };
    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<Saved> saved_;
};

// Several files at once, for what only shows across files (a resource whose model holds pickups
// of its own kind, prefabs that each hold ten of another): {"files": {"prefabs/p.json": {...}},
// "scene": "scenes/level1.json"} writes each file over the shipped data, then loads the scene,
// bakes its navigation and runs it a few frames.
std::vector<std::string> dataSet(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> ignored;  // the envelope is not a game file
    const auto set = engine::JsonReader::parse(
        std::string_view(reinterpret_cast<const char*>(data), size), ignored);
    if (!set || !set->is_object()) return {};
    const nlohmann::json files = set->value("files", nlohmann::json::object());
    const nlohmann::json scene = set->value("scene", nlohmann::json("scenes/level1.json"));
    if (!files.is_object() || !scene.is_string()) return {};
    const Overlay overlay(files);
    engine::WorldConfig config;
    config.dataDir = scratchData().string();
    engine::World world(config);
    std::vector<std::string> errors;
    auto loaded = engine::loadSceneFile(scene.get<std::string>(), true, -1,
                                        engine::AssetCache::of(world), errors);
    if (!loaded) return errors;
    world.setScene(std::move(loaded));
    for (int i = 0; i < 3; ++i) world.frame(1.f / 60.f);
    return errors;
}

}  // namespace

const std::vector<FuzzTarget>& fuzzTargets() {
    static const std::vector<FuzzTarget> targets = {
        {"scene", sceneFile},      {"prefab", prefabFile},        {"asset", assetFile},
        {"build_list", buildList}, {"input_script", inputScript}, {"scene_run", sceneRun},
        {"data_set", dataSet},
    };
    return targets;
}

// The name must match exactly. The pointer leads into the static table, so it stays valid until
// the program ends.
const FuzzTarget* findFuzzTarget(const std::string& name) {
    for (const FuzzTarget& t : fuzzTargets())
        if (t.name == name) return &t;
    return nullptr;
}

}  // namespace fuzz
