// Spawn and destroy churn: 500 prefab instances (shots and pickups) made and destroyed every
// frame. Reports the time and the heap allocations per frame once warm (every allocation of this
// program goes through the counting operator new of alloc_counter.h). Target: 0 allocations per
// frame after warm-up. The file-read variant builds each spawn from the prefab's JSON, the way
// spawns worked before prefabs were compiled, for comparison in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <vector>

#include "alloc_counter.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/asset_cache.h"
#include "engine/io/instantiate.h"
#include "engine/io/object_builder.h"
#include "game/core/game_manager.h"
#include "game/resources/game_settings_data.h"

namespace {

constexpr int kSpawnsPerFrame = 500;
constexpr int kWarmUpFrames = 60;
constexpr float kDt = 1.f / 60.f;

using SpawnFn = std::function<engine::GameObject&(engine::World&, const engine::Prefab&)>;

engine::GameObject& spawnCompiled(engine::World& world, const engine::Prefab& prefab) {
    return engine::instantiate(world.scene(), prefab);
}

engine::GameObject& spawnFromFile(engine::World& world, const engine::Prefab& prefab) {
    engine::Scene& scene = world.scene();
    std::vector<std::string> errors;
    engine::GameObject* root = nullptr;
    {
        engine::Scene::Construction building(scene);
        engine::ObjectBuilder builder(scene, engine::AssetCache::of(world), errors);
        root = builder.buildPrefab(prefab.root, prefab.assetPath(), nullptr);
        builder.resolveFields();
    }
    scene.activate(*root);
    return *root;
}

struct Churn {
    engine::World world;
    std::vector<std::shared_ptr<engine::Prefab>> prefabs;
    std::vector<engine::GameObject*> spawned;

    Churn() {
        engine::Log::setEchoToStderr(false);
        world.scene().createObject("Managers").addComponent<game::GameManager>().gameSettings =
            std::make_shared<game::GameSettingsData>();
        world.scene().createObject("Projectiles").tag = "Projectiles";
        for (const char* path : {"prefabs/projectile.json", "prefabs/wood_pickup.json"})
            prefabs.push_back(engine::AssetCache::of(world).get<engine::Prefab>(path));
        spawned.reserve(kSpawnsPerFrame);
    }

    void frame(const SpawnFn& spawn) {
        for (int i = 0; i < kSpawnsPerFrame; ++i) {
            engine::GameObject& o =
                spawn(world, *prefabs[static_cast<std::size_t>(i) % prefabs.size()]);
            o.transform().setPosition(
                {static_cast<float>(i % 25), 1.f, static_cast<float>(i / 25)});
            spawned.push_back(&o);
        }
        for (engine::GameObject* o : spawned) world.scene().destroy(*o);
        spawned.clear();
        world.frame(kDt);
    }
};

void run(benchmark::State& state, const SpawnFn& spawn) {
    Churn churn;
    for (int i = 0; i < kWarmUpFrames; ++i) churn.frame(spawn);
    const std::size_t before = bench_alloc::count.load();
    long frames = 0;
    for (auto _ : state) {
        churn.frame(spawn);
        ++frames;
    }
    const double allocs =
        static_cast<double>(bench_alloc::count.load() - before) / static_cast<double>(frames);
    state.counters["allocs_per_frame"] = allocs;
    state.counters["spawns_per_frame"] = kSpawnsPerFrame;
    state.counters["target_allocs_per_frame"] = 0;
}

void BM_SpawnChurnCompiled(benchmark::State& state) { run(state, spawnCompiled); }
void BM_SpawnChurnFromFile(benchmark::State& state) { run(state, spawnFromFile); }

BENCHMARK(BM_SpawnChurnCompiled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpawnChurnFromFile)->Unit(benchmark::kMillisecond);

}  // namespace
