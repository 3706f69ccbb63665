// Steady frames and scene loading of the object model, with heap allocations per frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "alloc_counter.h"
#include "engine/core/world.h"
#include "engine/io/asset_cache.h"
#include "engine/io/build_list.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/mesh_renderer.h"

namespace {

// Measures two costs of the engine's object model: a steady frame over 1000 objects, with its heap
// allocations, and loading a scene of 1000 objects from JSON. Both benchmarks use the same pair of
// small moving components, one driven by the frame update and one by the fixed update. The frame
// benchmark adds them directly in code, while the loading one names them in the scene file by
// their registered type names.
class Spinner : public engine::Component {
  public:
    float degreesPerSecond = 90.f;
    void update() override { transform().rotate({0.f, degreesPerSecond * clock().deltaTime, 0.f}); }
};

class Bobber : public engine::Component {
  public:
    float phase = 0.f;
    void fixedUpdate() override {
        phase += clock().fixedDeltaTime;
        glm::vec3 p = transform().localPosition();
        // Only the height is overwritten, staying within 0.5 of zero, so the x and z given at
        // creation survive.
        p.y = 0.5f * std::sin(phase);
        transform().setLocalPosition(p);
    }
};

// The type and field names registered here must match the strings Load1000ObjectScene writes into
// its JSON.
const engine::TypeRegistration<Spinner> spinnerType(
    "BenchSpinner", [](engine::TypeBuilder<Spinner>& t) {
        t.base<engine::Component>().field<&Spinner::degreesPerSecond>();
    });
const engine::TypeRegistration<Bobber> bobberType(
    "BenchBobber",
    [](engine::TypeBuilder<Bobber>& t) { t.base<engine::Component>().field<&Bobber::phase>(); });

void SteadyFrame1000Objects(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < 1000; ++i) {
        auto& o = world.scene().createObject("Object" + std::to_string(i));
        // Lays the objects out in rows of 32: object 999 stands at x = 7, z = 31.
        o.transform().setPosition({static_cast<float>(i % 32), 0.f, static_cast<float>(i / 32)});
        o.addComponent<engine::MeshRenderer>();
        o.addComponent<Spinner>();
        o.addComponent<Bobber>();
    }
    for (int i = 0; i < 120; ++i) world.frame(1.f / 60.f);  // warm-up: pools and lists reach size
    std::size_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        // The counter covers the whole program and is not reset, so the difference across the
        // frame leaves out setup and warm-up.
        const std::size_t before = bench_alloc::count.load();
        world.frame(1.f / 60.f);
        allocations += bench_alloc::count.load() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(SteadyFrame1000Objects)->Unit(benchmark::kMicrosecond);

void Load1000ObjectScene(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "stackfort-bench-scene";
    std::filesystem::create_directories(dir / "scenes");
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 0; i < 1000; ++i)
        objects.push_back(
            {{"name", "Object" + std::to_string(i)},
             {"transform", {{"position", {i % 32, 0, i / 32}}, {"rotation", {0, i % 360, 0}}}},
             {"components",
              {{{"type", "MeshRenderer"},
                {"fields", {{"mesh", "cube"}, {"color", {0.8, 0.5, 0.2, 1}}}}},
               {{"type", "BenchSpinner"}, {"fields", {{"degreesPerSecond", i}}}},
               {{"type", "BenchBobber"}, {"fields", {{"phase", 0.1 * i}}}}}}});
    // The stream is a temporary, destroyed at the end of this statement, which flushes and closes
    // the file before the first load reads it.
    std::ofstream(dir / "scenes" / "big.json")
        << nlohmann::json{{"name", "Big"}, {"objects", objects}}.dump();
    engine::WorldConfig config;
    config.dataDir = dir.string();
    // Built once before timing, so the loop measures loading and handing over the scene, not
    // creating a world.
    engine::World world(config);
    for (auto _ : state) {
        std::vector<std::string> errors;
        auto scene = engine::loadSceneFile("scenes/big.json", true, 0,
                                           engine::AssetCache::of(world), errors);
        if (!scene || !errors.empty()) state.SkipWithError("scene did not load");
        world.setScene(std::move(scene));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(Load1000ObjectScene)->Unit(benchmark::kMillisecond);

}  // namespace
