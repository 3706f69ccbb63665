// Cost of a frame with 100 units of the unit AI walking a baked navigation mesh, their vision
// looking round every 0.3 s, and proof that such a steady frame does not touch the heap; and the
// bake time of the third level's navigation mesh, against loading it again from the cache.
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_counter.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/io/asset_cache.h"
#include "engine/io/build_list.h"
#include "engine/io/instantiate.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh_baker.h"
#include "engine/nav/nav_mesh_cache.h"
#include "engine/nav/nav_mesh_settings.h"
#include "engine/nav/navigation_module.h"
#include "engine/physics/box_collider.h"
#include "game/ai/ai_controller.h"
#include "game/ai/ai_vision.h"
#include "game/ai/entity_status.h"

namespace {

constexpr int kUnits = 100;
constexpr float kDt = 1.f / 60.f;
constexpr float kFieldHalf = 30.f;
constexpr float kTurnBack = 24.f;

// Sends each unit's rally point to the far end of the field once the unit has come close, so the
// two armies keep streaming through each other.
class Shuttle : public engine::Component {
  public:
    std::vector<engine::Ref<game::AISystem::AIController>> units;
    engine::Random random{11};
    long turns = 0;

    void update() override {
        for (auto& ref : units) {
            game::AISystem::AIController* unit = ref.get();
            if (!unit || !unit->rallyPoint) continue;
            engine::Transform& rally = *unit->rallyPoint;
            const glm::vec3 to = rally.position() - unit->transform().position();
            if (glm::length(glm::vec2(to.x, to.z)) > 2.5f) continue;
            const float side = rally.position().x > 0.f ? -1.f : 1.f;
            rally.setPosition({side * kTurnBack, 0.f, random.range(-20.f, 20.f)});
            ++turns;
        }
    }
};

engine::GameObject& block(engine::Scene& scene, const glm::vec3& centre, const glm::vec3& size) {
    engine::GameObject& o = scene.createObject("Block");
    o.transform().setPosition(centre);
    o.addComponent<engine::BoxCollider>().size = size;
    return o;
}

struct Battlefield {
    engine::World world;
    Shuttle* shuttle = nullptr;

    Battlefield() {
        engine::Scene& scene = world.scene();
        auto& settings = scene.createObject("Navigation").addComponent<engine::NavMeshSettings>();
        settings.agentRadius = 0.4f;
        settings.agentHeight = 1.6f;
        block(scene, {0.f, -0.5f, 0.f}, {2.f * kFieldHalf, 1.f, 2.f * kFieldHalf});
        // Rocks and walls in mid-field for the streams to wind round.
        for (int i = 0; i < 6; ++i)
            block(scene,
                  {-10.f + 4.f * static_cast<float>(i), 1.f, -12.f + 5.f * static_cast<float>(i)},
                  {1.5f, 2.f, 3.f});
        block(scene, {0.f, 1.f, 14.f}, {12.f, 2.f, 0.6f});
        world.module<engine::NavigationModule>()->bake(scene);

        auto prefab = world.assets().get<engine::Prefab>("prefabs/ai/melee_unit.json");
        shuttle = &scene.createObject("Shuttle").addComponent<Shuttle>();
        engine::Random random(5);
        for (int i = 0; i < kUnits; ++i) {
            // Two armies on layers 10 and 11 that see each other; invulnerable, so every vision
            // check weighs its candidates and turns them all down, and nobody stops to fight.
            const bool west = i % 2 == 0;
            const float x = west ? -kTurnBack : kTurnBack;
            engine::GameObject& rally = scene.createObject("Rally");
            rally.transform().setPosition({-x, 0.f, random.range(-20.f, 20.f)});
            engine::GameObject& unit = engine::instantiate(*prefab);
            // Spread over the whole field, so units reach their ends and turn all the time.
            unit.transform().setPosition(
                {random.range(-kTurnBack, kTurnBack), 0.f, random.range(-20.f, 20.f)});
            unit.layer = west ? 10 : 11;
            auto* vision = unit.getComponent<game::AISystem::AIVision>();
            vision->targetMask = engine::LayerMask{1u << (west ? 11 : 10)};
            unit.getComponent<game::AISystem::EntityStatus>()->isInvulnerable = true;
            auto* controller = unit.getComponent<game::AISystem::AIController>();
            controller->rallyPoint = &rally.transform();
            shuttle->units.emplace_back(controller);
        }
        // Let every pool (crowd, contacts, routines, animators) reach its working size.
        for (int i = 0; i < 600; ++i) world.frame(kDt);
    }
};

void BM_HundredUnitsWalkingWithVision(benchmark::State& state) {
    engine::Log::setEchoToStderr(false);
    Battlefield field;
    const long turnsBefore = field.shuttle->turns;
    const std::size_t allocsBefore = bench_alloc::count.load();
    long frames = 0;
    for (auto _ : state) {
        field.world.frame(kDt);
        ++frames;
    }
    const std::size_t allocs = bench_alloc::count.load() - allocsBefore;
    long walking = 0, onMesh = 0;
    for (engine::NavAgent* a : field.world.scene().findObjectsOfType<engine::NavAgent>()) {
        walking += glm::length(a->velocity()) > 0.1f ? 1 : 0;
        onMesh += a->isOnNavMesh() ? 1 : 0;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(frames));
    state.counters["units_on_mesh"] = static_cast<double>(onMesh);
    state.counters["units_walking"] = static_cast<double>(walking);
    state.counters["turns_per_frame"] = benchmark::Counter(
        static_cast<double>(field.shuttle->turns - turnsBefore) / static_cast<double>(frames));
    state.SetLabel("target: 0 allocs_per_frame");
}
BENCHMARK(BM_HundredUnitsWalkingWithVision)->Unit(benchmark::kMicrosecond);

// The third level's scenery as the navigation module sees it when the level loads.
struct LevelThree {
    engine::World world;
    engine::NavGeometry geometry;
    engine::NavBakeParams params;

    LevelThree() {
        std::vector<std::string> errors;
        auto scene = engine::loadSceneFile("scenes/level3.json", true, 2, world.assets(), errors);
        if (!scene) return;
        world.setScene(std::move(scene));
        engine::LayerMask layers = engine::LayerMask::all();
        if (auto* s = world.scene().findObjectOfType<engine::NavMeshSettings>()) {
            params = s->params();
            layers = s->walkableLayers;
        }
        geometry = engine::NavGeometry::fromScene(world.scene(), layers);
    }
};

void BM_BakeLevelThree(benchmark::State& state) {
    engine::Log::setEchoToStderr(false);
    LevelThree level;
    if (level.geometry.empty()) return state.SkipWithError("level 3 does not load");
    std::string error;
    for (auto _ : state) {
        auto tile = engine::NavMeshBaker::bake(level.geometry, level.params, error);
        if (tile.empty()) return state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(tile.data());
    }
    state.counters["triangles"] = level.geometry.triangleCount();
}
BENCHMARK(BM_BakeLevelThree)->Unit(benchmark::kMillisecond);

// Loading the level again: collect the scenery, hash it, find the bake in the cache.
void BM_LevelThreeFromCache(benchmark::State& state) {
    engine::Log::setEchoToStderr(false);
    LevelThree level;
    if (level.geometry.empty()) return state.SkipWithError("level 3 does not load");
    std::string error;
    engine::NavMeshCache::instance().get(level.geometry, level.params, error);
    engine::LayerMask layers = engine::LayerMask::all();
    if (auto* s = level.world.scene().findObjectOfType<engine::NavMeshSettings>())
        layers = s->walkableLayers;
    for (auto _ : state) {
        const auto geometry = engine::NavGeometry::fromScene(level.world.scene(), layers);
        benchmark::DoNotOptimize(
            engine::NavMeshCache::instance().get(geometry, level.params, error));
    }
}
BENCHMARK(BM_LevelThreeFromCache)->Unit(benchmark::kMillisecond);

}  // namespace
