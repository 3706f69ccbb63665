// Cost of a frame with 300 weapon projectiles in flight through 100 castle trigger volumes, and
// proof that such a steady frame does not touch the heap: every allocation of this program goes
// through the counting operator new of alloc_counter.h.
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_counter.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "game/core/game_manager.h"
#include "game/player/health.h"
#include "game/resources/game_settings_data.h"
#include "game/utilities/set_physics_layers_matrix.h"
#include "game/weapons/ballistic_motion.h"
#include "game/weapons/bullet.h"

namespace {

constexpr int kProjectiles = 300;
constexpr int kTriggers = 100;
constexpr float kDt = 1.f / 60.f;

long triggerCalls = 0;

// Counts the trigger calls its castle receives, so the figures show that contacts really happen.
class TriggerCounter : public engine::Component {
  public:
    void onTriggerEnter(engine::Collider&) override { ++triggerCalls; }
    void onTriggerExit(engine::Collider&) override { ++triggerCalls; }
};

// Plays the turrets: a projectile that has come down to the ground is launched again from the
// edge of the field, so that the number in flight stays constant without creating objects.
class Relauncher : public engine::Component {
  public:
    std::vector<engine::Ref<game::BallisticMotion>> shots;
    engine::Random random{7};

    void launch(game::BallisticMotion& m) {
        const float x = random.range(-20.f, 20.f);
        m.Initialize({x, 0.5f, -25.f}, 9.81f, 1.f);
        m.AddImpulse({random.range(-3.f, 3.f), random.range(6.f, 10.f), random.range(8.f, 14.f)});
    }
    void fixedUpdate() override {
        for (auto& s : shots)
            if (game::BallisticMotion* m = s.get(); m && m->transform().position().y < 0.f)
                launch(*m);
    }
};

struct Field {
    engine::World world;

    Field() {
        engine::Scene& scene = world.scene();
        auto& managers = scene.createObject("Managers");
        managers.addComponent<game::GameManager>().gameSettings =
            std::make_shared<game::GameSettingsData>();
        scene.createObject("Physics").addComponent<game::SetPhysicsLayersMatrix>();
        auto& folder = scene.createObject("Projectiles");
        folder.tag = "Projectiles";

        // Ten rows of ten castle volumes across the flight paths; shots aim at the player, so
        // every contact takes the health's mismatch path and the shots fly on.
        for (int i = 0; i < kTriggers; ++i) {
            auto& castle = scene.createObject("Castle");
            castle.tag = "Castle";
            castle.transform().setPosition({-18.f + 4.f * static_cast<float>(i % 10), 2.f,
                                            -18.f + 4.f * static_cast<float>(i / 10)});
            auto& volume = castle.addComponent<engine::BoxCollider>();
            volume.isTrigger = true;
            volume.size = {2.5f, 4.f, 2.5f};
            castle.addComponent<game::Health>().useHPBar = false;
            castle.addComponent<TriggerCounter>();
        }

        auto& launcher = scene.createObject("Launcher").addComponent<Relauncher>();
        launcher.shots.reserve(kProjectiles);
        for (int i = 0; i < kProjectiles; ++i) {
            auto& shot = scene.createObject("Shot");
            shot.layer = game::SetPhysicsLayersMatrix::kLayer;
            auto& motion = shot.addComponent<game::BallisticMotion>();
            shot.addComponent<game::Bullet>().Initialize(10, "Player");
            auto& body = shot.addComponent<engine::SphereCollider>();
            body.isTrigger = true;
            body.radius = 0.3f;
            launcher.launch(motion);
            // Spread the launches over the flight time so the field is full from the start.
            for (int k = 0; k < i % 60; ++k) motion.fixedUpdate();
            launcher.shots.emplace_back(&motion);
        }
        // Let every pool (contacts, pairs, tweens, routines) reach its working size.
        for (int i = 0; i < 300; ++i) world.frame(kDt);
    }
};

void BM_ProjectilesThroughTriggers(benchmark::State& state) {
    const std::size_t beforeSetUp = bench_alloc::count.load();
    Field field;
    // Non-zero: shows the counter sees this program's allocations at all.
    const std::size_t setUpAllocs = bench_alloc::count.load() - beforeSetUp;
    triggerCalls = 0;
    const std::size_t allocsBefore = bench_alloc::count.load();
    long frames = 0;
    for (auto _ : state) {
        field.world.frame(kDt);
        ++frames;
    }
    const std::size_t allocs = bench_alloc::count.load() - allocsBefore;
    long inFlight = 0;
    for (auto* m : field.world.scene().findObjectsOfType<game::BallisticMotion>())
        inFlight += m ? 1 : 0;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(frames));
    state.counters["trigger_calls_per_frame"] =
        benchmark::Counter(static_cast<double>(triggerCalls) / static_cast<double>(frames));
    state.counters["projectiles"] = static_cast<double>(inFlight);
    state.counters["triggers"] = kTriggers;
    state.counters["setup_allocs"] = static_cast<double>(setUpAllocs);
}
BENCHMARK(BM_ProjectilesThroughTriggers)->Unit(benchmark::kMicrosecond);

}  // namespace
