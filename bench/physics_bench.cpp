// Cost of a steady physics frame: 300 small spheres on the move through 100 static triggers, as
// kinematic bodies moved by their transforms or as dynamic bodies steered through their velocity
// on a floor, bumping into each other.
// Besides the time, each benchmark reports the heap allocations of a frame after warm-up, counted
// by the replaced global operator new and by Bullet's own allocator hook. The target is zero.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/bullet.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace {

std::atomic<long> allocations{0};
void* countedMalloc(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* countedAligned(std::size_t size, std::size_t alignment) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    if (void* p = std::aligned_alloc(alignment, rounded ? rounded : alignment)) return p;
    throw std::bad_alloc();
}

// Bullet allocates through malloc unless told otherwise; this routes it through the counter too.
void* bulletAlloc(std::size_t size) { return countedMalloc(size); }
void bulletFree(void* p) { std::free(p); }
const bool bulletHooked = [] {
    btAlignedAllocSetCustom(bulletAlloc, bulletFree);
    return true;
}();

}  // namespace

void* operator new(std::size_t size) { return countedMalloc(size); }
void* operator new[](std::size_t size) { return countedMalloc(size); }
void* operator new(std::size_t size, std::align_val_t a) {
    return countedAligned(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return countedAligned(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using namespace engine;

constexpr int kSpheres = 300;
constexpr int kTriggers = 100;
constexpr float kStep = 0.02f;  // one physics step in every frame
constexpr int kWarmUpFrames = 600;

// Walks its kinematic sphere round a circle by setting the transform, as game code moves things.
class Orbit : public Component {
  public:
    glm::vec3 centre{0.f};
    float radius = 1.f, speed = 1.f, phase = 0.f;
    void fixedUpdate() override {
        phase += speed * kStep;
        transform().setPosition(centre + radius * glm::vec3(std::cos(phase), 0.f, std::sin(phase)));
    }
};

// Steers its dynamic sphere round a circle through its velocity, keeping what gravity does.
class Steer : public Component {
  public:
    glm::vec3 centre{0.f};
    float speed = 1.f;
    void fixedUpdate() override {
        Rigidbody* rb = getComponent<Rigidbody>();
        const glm::vec3 off = transform().position() - centre;
        const glm::vec3 tangent =
            glm::normalize(glm::vec3(-off.z, 0.f, off.x) + glm::vec3(1e-3f, 0.f, 0.f));
        const glm::vec3 pull =
            (1.5f - glm::length(glm::vec3(off.x, 0.f, off.z))) * glm::vec3(off.x, 0.f, off.z);
        rb->velocity = glm::vec3(0.f, rb->velocity.y, 0.f) + speed * 1.5f * tangent + pull;
    }
};

// Counts the trigger calls a trigger receives, so the work cannot be optimised away.
class TriggerCounter : public Component {
  public:
    long calls = 0;
    void onTriggerEnter(Collider&) override { ++calls; }
    void onTriggerStay(Collider&) override { ++calls; }
    void onTriggerExit(Collider&) override { ++calls; }
};

enum class Movers { Kinematic, Dynamic };

struct Arena {
    World world;
    std::vector<TriggerCounter*> counters;

    // Spheres that are triggers stand for shots: each is a trigger group of its own body.
    explicit Arena(Movers movers, bool triggerSpheres = false) {
        Scene& scene = world.scene();
        // Triggers on a 10 x 10 grid, 4 apart.
        for (int i = 0; i < kTriggers; ++i) {
            GameObject& o = scene.createObject("Trigger");
            o.transform().setPosition(glm::vec3(-18.f + 4.f * static_cast<float>(i % 10), 0.f,
                                                -18.f + 4.f * static_cast<float>(i / 10)));
            auto& box = o.addComponent<BoxCollider>();
            box.isTrigger = true;
            box.size = glm::vec3(2.f);
            counters.push_back(&o.addComponent<TriggerCounter>());
        }
        if (movers == Movers::Dynamic) {
            GameObject& floor = scene.createObject("Floor");
            floor.transform().setPosition(glm::vec3(0.f, -0.75f, 0.f));
            floor.addComponent<BoxCollider>().size = glm::vec3(44.f, 1.f, 44.f);
        }
        for (int i = 0; i < kSpheres; ++i) {
            GameObject& o = scene.createObject("Sphere");
            const float a = static_cast<float>(i) * 2.399963f;  // golden angle: an even spread
            const float r = 18.f * std::sqrt((static_cast<float>(i) + 0.5f) / kSpheres);
            o.transform().setPosition(glm::vec3(r * std::cos(a), 0.f, r * std::sin(a)));
            auto& sphere = o.addComponent<SphereCollider>();
            sphere.radius = 0.25f;
            sphere.isTrigger = triggerSpheres;
            auto& rb = o.addComponent<Rigidbody>();
            if (movers == Movers::Kinematic) {
                rb.isKinematic = true;
                auto& orbit = o.addComponent<Orbit>();
                orbit.centre = o.transform().position();
                orbit.radius = 1.5f;
                orbit.speed = 1.f + 0.01f * static_cast<float>(i % 50);
            } else {
                // Rolls round its circle on the floor, steered every step as the player is, and
                // bumps into its neighbours on the way.
                auto& steer = o.addComponent<Steer>();
                steer.centre = o.transform().position();
                steer.speed = 1.f + 0.01f * static_cast<float>(i % 50);
            }
        }
        for (int i = 0; i < kWarmUpFrames; ++i) world.frame(kStep);
    }

    long triggerCalls() const {
        long n = 0;
        for (auto* c : counters) n += c->calls;
        return n;
    }
};

void report(benchmark::State& state, long allocs, long calls) {
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocs) / frames);
    state.counters["trigger_calls_per_frame"] =
        benchmark::Counter(static_cast<double>(calls) / frames);
}

// Whole frames of the running world: every engine pass, one physics step each.
void frameBench(benchmark::State& state, Movers movers) {
    Arena arena(movers);
    const long callsBefore = arena.triggerCalls();
    const long before = allocations.load();
    for (auto _ : state) arena.world.frame(kStep);
    report(state, allocations.load() - before, arena.triggerCalls() - callsBefore);
}

// The physics step alone (with the fixed updates that move the spheres), so other engine
// modules' per-frame costs do not blur the figure.
void stepBench(benchmark::State& state, Movers movers) {
    Arena arena(movers);
    PhysicsWorld& physics = *arena.world.module<PhysicsWorld>();
    const long callsBefore = arena.triggerCalls();
    const long before = allocations.load();
    for (auto _ : state) {
        arena.world.scene().runFixedUpdate();
        physics.physicsStep(kStep);
    }
    report(state, allocations.load() - before, arena.triggerCalls() - callsBefore);
}

// Pooled projectiles: every frame ten spheres are switched off and the ten switched off ten frames
// ago come back, so colliders and bodies keep leaving and entering the world. Physics reuses its
// Bullet objects for them; what this still counts (one per setActive) is the scene's activation
// pass listing the object's subtree. Switching the components instead of the object counts 0.
// As triggers, every sphere coming back also forms a trigger group again.
void comingAndGoing(benchmark::State& state, bool triggerSpheres) {
    Arena arena(Movers::Kinematic, triggerSpheres);
    std::vector<GameObject*> spheres;
    for (auto& o : arena.world.scene().objects())
        if (o->name == "Sphere") spheres.push_back(o.get());
    std::size_t next = 0;
    auto cycle = [&] {
        for (int i = 0; i < 10; ++i) {
            spheres[next % spheres.size()]->setActive(false);
            spheres[(next + spheres.size() - 100) % spheres.size()]->setActive(true);
            ++next;
        }
        arena.world.frame(kStep);
    };
    for (int i = 0; i < 100; ++i) cycle();
    const long callsBefore = arena.triggerCalls();
    const long before = allocations.load();
    for (auto _ : state) cycle();
    report(state, allocations.load() - before, arena.triggerCalls() - callsBefore);
}

void BM_FrameSpheresComingAndGoing(benchmark::State& state) { comingAndGoing(state, false); }
void BM_FrameTriggerSpheresComingAndGoing(benchmark::State& state) { comingAndGoing(state, true); }
void BM_FrameKinematicSpheres(benchmark::State& state) { frameBench(state, Movers::Kinematic); }
void BM_FrameDynamicSpheres(benchmark::State& state) { frameBench(state, Movers::Dynamic); }
void BM_StepKinematicSpheres(benchmark::State& state) { stepBench(state, Movers::Kinematic); }
void BM_StepDynamicSpheres(benchmark::State& state) { stepBench(state, Movers::Dynamic); }

// One object carrying many trigger spheres (a prefab built from them), carried along every step
// through a row of static boxes. Its own triggers never pair with one another, so the work should
// grow with the pairs that do overlap, not with the square or cube of the colliders on it.
void BM_FrameTriggersOnOneObject(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    Scene& scene = world.scene();
    for (int i = 0; i < 20; ++i) {
        GameObject& post = scene.createObject("Post");
        post.transform().setPosition(glm::vec3(2.f * static_cast<float>(i) - 20.f, 0.f, 0.f));
        post.addComponent<BoxCollider>().size = glm::vec3(0.5f, 4.f, 0.5f);
    }
    GameObject& carrier = scene.createObject("Carrier");
    carrier.addComponent<Rigidbody>().isKinematic = true;
    auto& counter = carrier.addComponent<TriggerCounter>();
    const int side = static_cast<int>(std::ceil(std::cbrt(static_cast<float>(count))));
    for (int i = 0; i < count; ++i) {
        auto& sphere = carrier.addComponent<SphereCollider>();
        sphere.isTrigger = true;
        sphere.radius = 0.3f;
        sphere.center = 0.25f * glm::vec3(i % side, (i / side) % side, i / (side * side));
    }
    float x = -20.f;
    auto frame = [&] {
        x = x > 20.f ? -20.f : x + 0.05f;
        carrier.transform().setPosition(glm::vec3(x, 0.f, 0.f));
        world.frame(kStep);
    };
    for (int i = 0; i < 30; ++i) frame();
    const long before = allocations.load();
    const long callsBefore = counter.calls;
    for (auto _ : state) frame();
    report(state, allocations.load() - before, counter.calls - callsBefore);
}

BENCHMARK(BM_FrameTriggersOnOneObject)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameKinematicSpheres)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameDynamicSpheres)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepKinematicSpheres)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepDynamicSpheres)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameSpheresComingAndGoing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameTriggerSpheresComingAndGoing)->Unit(benchmark::kMicrosecond);

}  // namespace
