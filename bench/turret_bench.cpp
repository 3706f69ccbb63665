// Turrets and castles in play. A turret that is only searching or aiming must not touch the heap
// in a frame; a shot creates a projectile and a hit throws out pickups, so those frames do, and
// the figures say how much per shot.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "engine/core/world.h"
#include "engine/io/asset_cache.h"
#include "engine/io/instantiate.h"
#include "engine/ui/ui_widgets.h"
#include "game/castles/castle_controller.h"
#include "game/castles/castle_manager.h"
#include "game/core/game_manager.h"
#include "game/core/ui_controller.h"
#include "game/player/health.h"
#include "game/resources/game_settings_data.h"
#include "game/weapons/target.h"
#include "game/weapons/turret.h"

namespace {

constexpr int kTurrets = 20;
constexpr float kDt = 1.f / 60.f;

// Picks what the turrets have to look at: no target object, one target 500 units down the field,
// or a castle 25 units away.
enum class Sight { Nothing, OutOfReach, Castle };

struct Field {
    engine::World world;
    std::vector<game::Turret*> turrets;

    // Builds the scene for one sight, then plays 600 frames, ten seconds of game time, before
    // returning. Counters read after construction therefore leave out setup and warm-up.
    explicit Field(Sight sight) {
        engine::Scene& scene = world.scene();
        auto& gm = scene.createObject("Managers").addComponent<game::GameManager>();
        gm.gameSettings =
            engine::AssetCache::of(world).get<game::GameSettingsData>("assets/settings.json");
        auto& canvas = scene.createObject("Canvas");
        auto& ui = canvas.addComponent<game::UIController>();
        ui.HPBarSlider.reset(
            &scene.createObject("HPBar", &canvas.transform()).addComponent<engine::UISlider>());
        gm.uiController.reset(&ui);
        scene.createObject("Projectiles").tag = "Projectiles";

        if (sight == Sight::OutOfReach) {
            auto& far = scene.createObject("FarTarget");
            far.tag = "Castle";
            far.transform().setPosition({0.f, 0.f, 500.f});
            far.addComponent<game::Target>();
        }
        if (sight == Sight::Castle) {
            engine::GameObject* castles = nullptr;
            {
                // Holds for the inner block only, so the castle is placed, given its health and
                // listed in the manager before activate() below runs on the whole tree. Activating
                // inside the block, or filling the list afterwards, would break that order.
                engine::Scene::Construction building(scene);
                castles = &scene.createObject("Castles");
                auto& castle =
                    engine::instantiate(world.scene(),
                                        *engine::AssetCache::of(world).get<engine::Prefab>(
                                            "prefabs/castles/castle.json"),
                                        &castles->transform());
                castle.transform().setPosition({0.f, 0.f, 25.f});
                // Never falls, so the round goes on.
                castle.getComponent<game::Health>()->AddHealth(1'000'000'000);
                auto& manager = castles->addComponent<game::CastleManager>();
                manager.castles.emplace_back(castle.getComponent<game::CastleController>());
            }
            scene.activate(*castles);
        }
        const auto prefab =
            engine::AssetCache::of(world).get<engine::Prefab>("prefabs/weapons/turret.json");
        for (int i = 0; i < kTurrets; ++i) {
            auto& turret =
                *engine::instantiate(world.scene(), *prefab).getComponent<game::Turret>();
            // Four rows of five, facing the targets' side of the field from z = 0 to 6: turret 7
            // is column 2, row 1, so it stands at x = 0, z = 2.
            turret.transform().setPosition(
                {static_cast<float>(i % 5) * 3.f - 6.f, 0.f, static_cast<float>(i / 5) * 2.f});
            turret.setFireMaxCount(1'000'000);
            turret.startFire();
            turrets.push_back(&turret);
        }
        // Let every list and pool reach its working size.
        for (int i = 0; i < 600; ++i) world.frame(kDt);
    }
    // A running total that includes the warm-up shots, so callers have to take the difference of
    // two readings.
    long shots() const {
        long n = 0;
        for (auto* t : turrets) n += t->fireCount();
        return n;
    }
};

// Runs one sight and reports averages over the timed frames. Each call builds its own Field, so
// when the library calls again with another iteration count, no pools or shots carry over.
void runFrames(benchmark::State& state, Sight sight) {
    Field field(sight);
    const long shotsBefore = field.shots();
    const std::size_t allocsBefore = bench_alloc::count.load();
    long frames = 0;
    for (auto _ : state) {
        field.world.frame(kDt);
        ++frames;
    }
    // Read before the counters are filled in, because adding named entries to state.counters can
    // allocate and would be counted too.
    const double allocs = static_cast<double>(bench_alloc::count.load() - allocsBefore);
    const double shots = static_cast<double>(field.shots() - shotsBefore);
    state.counters["allocs_per_frame"] = allocs / static_cast<double>(frames);
    state.counters["shots_per_frame"] = shots / static_cast<double>(frames);
    // Left out when nothing was fired, which avoids dividing by zero. It charges every allocation
    // of the run to the shots, not just those made while firing: 900 allocations and 30 shots in
    // 600 frames give 1.5 per frame and 30 per shot.
    if (shots > 0) state.counters["allocs_per_shot"] = allocs / shots;
    state.counters["turrets"] = kTurrets;
}

void BM_TurretsSearchingWithNothingInSight(benchmark::State& state) {
    runFrames(state, Sight::Nothing);
}
void BM_TurretsAimingOutOfReach(benchmark::State& state) { runFrames(state, Sight::OutOfReach); }
void BM_TurretsBombardingACastle(benchmark::State& state) { runFrames(state, Sight::Castle); }
BENCHMARK(BM_TurretsSearchingWithNothingInSight)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TurretsAimingOutOfReach)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TurretsBombardingACastle)->Unit(benchmark::kMicrosecond);

}  // namespace
