// Cost of a frame with 100 units (two armies of 50) walking a baked navigation mesh, looking
// around every 0.3 s and ticking their behaviour trees, and proof that such a steady frame does
// not touch the heap: every allocation of this program goes through the counting operator new of
// alloc_counter.h. Also the load of the third level, navigation bake included.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/io/asset_cache.h"
#include "engine/io/build_list.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh_baker.h"
#include "engine/nav/nav_mesh_settings.h"
#include "engine/nav/navigation_module.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/sphere_collider.h"
#include "game/ai/ai_controller.h"
#include "game/ai/ai_vision.h"
#include "game/ai/entity_status.h"

namespace {

constexpr int kUnitsPerSide = 50;
constexpr float kDt = 1.f / 60.f;
constexpr int kLayers[2] = {10, 11};

// Two armies facing each other across a 60 x 60 field with a wall in the middle and a gap in it,
// each rallying at its side of the gap. Melee units only animate their attacks, so nobody dies and
// the frame stays steady: the front ranks fight in the gap, the rest push towards it.
struct Field {
    engine::World world;
    std::vector<game::AISystem::AIController*> units;

    Field() {
        engine::Scene& scene = world.scene();
        auto& ground = scene.createObject("Ground");
        auto& floor = ground.addComponent<engine::BoxCollider>();
        floor.center = {0.f, -0.5f, 0.f};
        floor.size = {60.f, 1.f, 60.f};
        for (float x : {-16.f, 16.f}) {
            auto& wall = scene.createObject("Wall");
            wall.transform().setPosition({x, 1.f, 0.f});
            wall.addComponent<engine::BoxCollider>().size = {26.f, 2.f, 1.f};
        }
        auto controller = engine::AssetCache::of(world).get<engine::AnimatorController>(
            "assets/anim/unit_melee.json");
        engine::GameObject* rally[2] = {&scene.createObject("RallySouth"),
                                        &scene.createObject("RallyNorth")};
        rally[0]->transform().setPosition({0.f, 0.f, -2.f});
        rally[1]->transform().setPosition({0.f, 0.f, 2.f});
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < kUnitsPerSide; ++i) {
                auto& o = scene.createObject("Unit");
                o.layer = kLayers[side];
                const float z = side == 0 ? 20.f + static_cast<float>(i / 10) * 1.5f
                                          : -20.f - static_cast<float>(i / 10) * 1.5f;
                o.transform().setPosition({-13.5f + 3.f * static_cast<float>(i % 10), 0.f, z});
                auto& vision = o.addComponent<game::AISystem::AIVision>();
                vision.visionRadius = 8.f;
                vision.visionAngle = 160.f;
                vision.attackRange = 1.6f;
                vision.targetMask.bits = 1u << kLayers[1 - side];
                o.addComponent<game::AISystem::EntityStatus>().attackSpeed = 1.5f;
                auto& animator = o.addComponent<engine::Animator>();
                animator.controller = controller;
                // The pose moves a model child: posing the walked object would fight the agent.
                animator.model = &scene.createObject("Model", &o.transform()).transform();
                o.addComponent<engine::NavAgent>().speed = 2.4f;
                auto& body = o.addComponent<engine::CapsuleCollider>();
                body.isTrigger = true;
                auto& unit = o.addComponent<game::AISystem::AIController>();
                unit.rallyPoint = &rally[side]->transform();
                units.push_back(&unit);
            }
        world.module<engine::NavigationModule>()->bake(scene);
        // Let every pool (routines, crowd, query lists) reach its working size.
        for (int i = 0; i < 600; ++i) world.frame(kDt);
    }
};

void BM_HundredUnitsOnAMesh(benchmark::State& state) {
    const std::size_t beforeSetUp = bench_alloc::count.load();
    Field field;
    // Non-zero: shows the counter sees this program's allocations at all.
    const std::size_t setUpAllocs = bench_alloc::count.load() - beforeSetUp;
    const std::size_t allocsBefore = bench_alloc::count.load();
    long frames = 0;
    for (auto _ : state) {
        field.world.frame(kDt);
        ++frames;
    }
    const std::size_t allocs = bench_alloc::count.load() - allocsBefore;
    int seeing = 0;
    int walking = 0;
    for (auto* u : field.units) {
        seeing += u->getComponent<game::AISystem::AIVision>()->targetDetected ? 1 : 0;
        walking += u->getComponent<engine::NavAgent>()->isStopped() ? 0 : 1;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(frames));
    state.counters["set_up_allocs"] = static_cast<double>(setUpAllocs);
    state.counters["units_seeing_a_target"] = seeing;
    state.counters["units_walking"] = walking;
    state.counters["mesh_baked"] = field.world.module<engine::NavigationModule>()->mesh() ? 1 : 0;
    state.SetLabel("target: 0 allocs_per_frame");
}
BENCHMARK(BM_HundredUnitsOnAMesh)->Unit(benchmark::kMicrosecond);

// Loading the third level from its file: objects, prefabs and the navigation bake. Each run uses
// a fresh world, so the bake is made again unless the cache keeps it across worlds.
void BM_LoadThirdLevel(benchmark::State& state) {
    std::uint64_t bakes = 0;
    for (auto _ : state) {
        engine::World world;
        std::vector<std::string> errors;
        auto scene = engine::loadSceneFile("scenes/level3.json", true, 2,
                                           engine::AssetCache::of(world), errors);
        if (!scene) {
            state.SkipWithError(errors.empty() ? "level 3 did not load" : errors.front().c_str());
            return;
        }
        world.setScene(std::move(scene));
        benchmark::DoNotOptimize(world.module<engine::NavigationModule>()->mesh());
        bakes += world.module<engine::NavigationModule>()->bakeCount();
    }
    // Bakes asked for per load, cache hits included: one, once all of the scene is on.
    state.counters["bakes_per_load"] =
        static_cast<double>(bakes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LoadThirdLevel)->Unit(benchmark::kMillisecond);

// The bake alone, from the third level's scenery as the navigation module collects it: what the
// first load of the level in a process pays, which the cache spares every later one.
void BM_BakeThirdLevel(benchmark::State& state) {
    engine::World world;
    std::vector<std::string> errors;
    auto scene =
        engine::loadSceneFile("scenes/level3.json", true, 2, engine::AssetCache::of(world), errors);
    if (!scene) {
        state.SkipWithError(errors.empty() ? "level 3 did not load" : errors.front().c_str());
        return;
    }
    world.setScene(std::move(scene));
    const engine::NavBakeParams params = engine::NavMeshSettings::forScene(world.scene());
    const auto geometry = engine::NavGeometry::fromScene(world.scene(), params.walkableLayers);
    std::string error;
    for (auto _ : state) {
        const auto tile = engine::NavMeshBaker::bake(geometry, params, error);
        if (tile.empty()) return state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(tile.data());
    }
    state.counters["triangles"] = geometry.triangleCount();
}
BENCHMARK(BM_BakeThirdLevel)->Unit(benchmark::kMillisecond);

}  // namespace
