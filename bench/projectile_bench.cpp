// Cost of a frame with 300 weapon projectiles in flight through 100 castle trigger volumes, and
// proof that such a steady frame does not touch the heap: every allocation of this program goes
// through the counting operator new of alloc_counter.h.
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_counter.h"
#include "engine/core/world.h"
#include "game/weapons/ballistic_motion.h"
#include "siege_content.h"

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

// Shots leave from the edge of the field and come down among the castles.
siege::Launch nextLaunch(engine::Random& random) {
    return {{random.range(-20.f, 20.f), 0.5f, -25.f},
            {random.range(-3.f, 3.f), random.range(6.f, 10.f), random.range(8.f, 14.f)}};
}

struct Field {
    engine::World world;

    Field() {
        engine::Scene& scene = world.scene();
        siege::addManagers(scene);
        // Ten rows of ten castle volumes across the flight paths.
        for (int i = 0; i < kTriggers; ++i)
            siege::addCastleVolume(scene,
                                   {-18.f + 4.f * static_cast<float>(i % 10), 2.f,
                                    -18.f + 4.f * static_cast<float>(i / 10)},
                                   {2.5f, 4.f, 2.5f})
                .addComponent<TriggerCounter>();
        siege::addShots(scene, nextLaunch, kProjectiles, 0.3f, 60);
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
