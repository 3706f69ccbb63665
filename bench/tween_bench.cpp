// Cost of the tween stage with a thousand tweens running, and proof that a steady frame does not
// touch the heap: every allocation in this program goes through the counting operator new below.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"

namespace {
std::atomic<long> allocations{0};

void* countedAlloc(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return countedAlloc(n); }
void* operator new[](std::size_t n) { return countedAlloc(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace engine;

constexpr float kDt = 1.f / 60.f;
constexpr int kTweens = 1000;

// A world with kTweens endless tweens of every transform kind plus value ramps with a callback,
// run for a few frames so that every pool has reached its size.
struct Crowd {
    World world;
    TweenManager& tweens = *world.module<TweenManager>();
    std::vector<float> sink = std::vector<float>(kTweens);

    Crowd() {
        world.frame(0.f);
        for (int i = 0; i < kTweens; ++i) {
            GameObject& o = world.scene().createObject("T");
            const float seconds = 0.5f + 0.001f * i;
            TweenHandle h;
            switch (i % 5) {
                case 0:
                    h = tweens.moveLocal(o, {1.f, 2.f, 3.f}, seconds);
                    break;
                case 1:
                    h = tweens.moveLocalBezier(
                        o, {glm::vec3(0.f), glm::vec3(0, 4, 0), glm::vec3(0, 2, 0), glm::vec3(1.f)},
                        seconds);
                    break;
                case 2:
                    h = tweens.scale(o, glm::vec3(2.f), seconds);
                    break;
                case 3:
                    h = tweens.rotateAroundLocal(o, {0.f, 1.f, 0.f}, 360.f, seconds);
                    break;
                default:
                    h = tweens.value(o, 0.f, 1.f, seconds, [this, i](float v) { sink[i] = v; });
                    break;
            }
            h.setEase(static_cast<EaseType>(1 + i % 30)).setLoopPingPong(-1);
        }
        for (int i = 0; i < 10; ++i) world.frame(kDt);
    }
};

void reportAllocations(benchmark::State& state, long before) {
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
}

// The tween stage alone: what the thousand tweens cost in a frame.
void BM_TweenStage1000(benchmark::State& state) {
    Crowd crowd;
    const long before = allocations.load();
    for (auto _ : state) crowd.tweens.animate(kDt);
    reportAllocations(state, before);
    state.counters["running"] = crowd.tweens.runningCount();
}
BENCHMARK(BM_TweenStage1000);

// Whole frames of a world whose only activity is the thousand tweens.
void BM_WorldFrame1000Tweens(benchmark::State& state) {
    Crowd crowd;
    const long before = allocations.load();
    for (auto _ : state) crowd.world.frame(kDt);
    reportAllocations(state, before);
    state.counters["running"] = crowd.tweens.runningCount();
}
BENCHMARK(BM_WorldFrame1000Tweens);

// Short tweens ending and new ones starting every frame (item flights, delayed calls): once the
// pool has grown, recycling records must not allocate either.
void BM_TweenChurn(benchmark::State& state) {
    Crowd crowd;
    GameObject& owner = crowd.world.scene().createObject("Owner");
    int fired = 0;
    auto churn = [&] {
        for (int i = 0; i < 50; ++i) crowd.tweens.delayedCall(&owner, 0.05f, [&fired] { ++fired; });
        for (int i = 0; i < 50; ++i)
            crowd.tweens.moveLocal(owner, {0.f, 1.f, 0.f}, 0.05f).setEase(EaseType::easeInOutCirc);
        crowd.world.frame(kDt);
    };
    for (int i = 0; i < 10; ++i) churn();
    const long before = allocations.load();
    for (auto _ : state) churn();
    reportAllocations(state, before);
    state.counters["running"] = crowd.tweens.runningCount();
    benchmark::DoNotOptimize(fired);
}
BENCHMARK(BM_TweenChurn);

}  // namespace
