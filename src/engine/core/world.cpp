/*
 * Steps a game world through its frames and swaps its scenes. The constructor builds modules from
 * the registry and sorts them into one list per stage, which runStage walks when that stage comes
 * up. frame moves the clocks, runs the scene's callbacks and the module stages in a fixed
 * sequence, then flushes destroyed objects and carries out a requested load through loadNow and
 * setScene. A process-wide stack of worlds decides which one is current.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/log.h"

namespace engine {

namespace {
// Every live world, the newest last; a world being stepped is pushed again on top for the call.
std::vector<World*>& worlds() {
    static std::vector<World*> list;
    return list;
}
}  // namespace

World::Running::Running(World& world) { worlds().push_back(&world); }
// Takes off whatever is on top, so these scopes must end in reverse order; frame, loadNow and
// setScene nest this way.
World::Running::~Running() { worlds().pop_back(); }

World::World(WorldConfig config)
    : config_(std::move(config)), random_(config_.seed), scene_(std::make_unique<Scene>()) {
    clock_.fixedDeltaTime = config_.fixedDeltaTime;
    scene_->world_ = this;
    const auto& entries = ModuleRegistry::instance().entries();
    // Every entry is checked before this world joins the list, so a throw leaves no pointer to a
    // half-built world behind.
    for (const auto& e : entries)
        if (std::string problem = misplacedModule(e.name, e.stages); !problem.empty())
            throw std::logic_error(problem);
    // Joined before the factories run, so a factory may already call current().
    worlds().push_back(this);
    std::vector<std::pair<std::string_view, WorldModule*>> named;
    for (const auto& e : entries)
        if (auto m = e.factory(*this)) {
            named.emplace_back(e.name, m.get());
            modules_.push_back(std::move(m));
        }
    // A module that looked another up while the list was still being built may have found none.
    moduleSlots_.clear();
    // The sequence within a stage follows the names in frameOrder, not registration; a name whose
    // factory returned null is passed over.
    for (const StageOrder& s : frameOrder())
        for (std::string_view name : s.modules)
            for (auto& [n, m] : named)
                if (n == name) staged_[static_cast<std::size_t>(s.stage)].push_back(m);
}

World::~World() {
    {
        // The inner block pops this entry before the erase below; a pop afterwards could take off
        // another world's entry.
        Running running(*this);
        runStage(Stage::SceneUnloading, [&](WorldModule& m) { m.sceneUnloading(*scene_); });
        scene_->teardown();
        runStage(Stage::SceneTornDown, [](WorldModule& m) { m.sceneTornDown(); });
        scene_.reset();
        moduleSlots_.clear();
        modules_.clear();
    }
    std::erase(worlds(), this);
}

void World::remember(std::size_t slot, void* module) const {
    // A null result is stored as resolved too, so a module the world lacks is not searched for on
    // each call.
    if (slot >= moduleSlots_.size()) moduleSlots_.resize(slot + 1);
    moduleSlots_[slot] = {module, true};
}

World& World::current() {
    if (worlds().empty()) throw std::logic_error("no world is running");
    return *worlds().back();
}

bool World::hasCurrent() { return !worlds().empty(); }

void World::setScene(std::unique_ptr<Scene> scene) {
    Running running(*this);
    runStage(Stage::SceneUnloading, [&](WorldModule& m) { m.sceneUnloading(*scene_); });
    scene_->teardown();
    runStage(Stage::SceneTornDown, [](WorldModule& m) { m.sceneTornDown(); });
    scene_ = std::move(scene);
    scene_->world_ = this;
    // Cleared after the teardown, so a stop raised by the old scene's last callbacks does not
    // carry over.
    levelStop_.reset();
    scene_->keepRoomForSpawns();
    scene_->activateAll();
    runStage(Stage::SceneLoaded, [&](WorldModule& m) { m.sceneLoaded(*scene_); });
    sceneLoaded.raise(*scene_);
}

void World::componentDisabled(const Component& component) {
    runStage(Stage::ComponentDisabled, [&](WorldModule& m) { m.componentDisabled(component); });
}

void World::requestLoad(int buildIndex) { pendingLoad_ = buildIndex; }

bool World::loadNow(int buildIndex, std::string& error) {
    Running running(*this);
    if (!sceneFactory_) {
        error = "no scene loader is set up";
        return false;
    }
    auto scene = sceneFactory_(buildIndex, error);
    if (!scene) return false;
    setScene(std::move(scene));
    return true;
}

void World::frame(float dt) {
    Running running(*this);
    Clock& c = clock_;
    // 1. Clocks: frame 0 runs at time 0.
    ++c.frameCount;
    if (c.frameCount > 0) {
        c.unscaledDeltaTime = dt;
        c.deltaTime = dt * c.timeScale;
        realTime_ += dt;
        gameTime_ += static_cast<double>(dt) * c.timeScale;
        c.realtimeSinceStartup = static_cast<float>(realTime_);
        c.time = static_cast<float>(gameTime_);
        // The cap limits catch-up steps, not game time: with a maximum of 0.1 and a step of 0.02,
        // a 3 s hitch queues five steps while c.time still moves 3 s.
        fixedAccumulator_ += std::min(static_cast<double>(dt) * c.timeScale,
                                      static_cast<double>(c.maximumDeltaTime));
    } else {
        c.unscaledDeltaTime = 0.f;
        c.deltaTime = 0.f;
    }
    // 2. start of everything that has not started.
    scene_->runStarts();
    // 3. Fixed steps. Each stage below is a pass of the scene: what its callbacks change in the
    // scene's structure takes effect when the stage ends.
    const float step = c.fixedDeltaTime;
    // The tolerance lets a step run when rounding leaves the accumulator a hair short; a step of
    // zero would never drain it, hence the first test.
    while (step > 0.f && fixedAccumulator_ >= step - 1e-7) {
        fixedAccumulator_ -= step;
        c.fixedTime += step;
        // Code in fixedUpdate and the physics step reads the step length as deltaTime; the frame's
        // own value returns before afterPhysicsStep.
        const float frameDelta = c.deltaTime;
        c.deltaTime = step;
        scene_->runFixedUpdate();
        {
            Scene::Pass pass(*scene_);
            runStage(Stage::PhysicsStep, [&](WorldModule& m) { m.physicsStep(step); });
        }
        c.deltaTime = frameDelta;
        Scene::Pass pass(*scene_);
        runStage(Stage::AfterPhysicsStep, [](WorldModule& m) { m.afterPhysicsStep(); });
    }
    // 4. Input.
    {
        Scene::Pass pass(*scene_);
        if (onInputStage) onInputStage();
        runStage(Stage::Input, [](WorldModule& m) { m.input(); });
    }
    // 5-8.
    scene_->runUpdate();
    {
        Scene::Pass pass(*scene_);
        runStage(Stage::AfterUpdate, [](WorldModule& m) { m.afterUpdate(); });
    }
    {
        Scene::Pass pass(*scene_);
        runStage(Stage::Animate, [&](WorldModule& m) { m.animate(c.deltaTime); });
    }
    scene_->runLateUpdate();
    // 9. End of frame.
    scene_->flushDestroyed();
    if (pendingLoad_) {
        const int index = *pendingLoad_;
        // Emptied before loading, so a request made while the new scene activates is kept for the
        // next frame's end.
        pendingLoad_.reset();
        std::string error;
        if (!loadNow(index, error))
            Log::error("scene " + std::to_string(index) + " failed to load: " + error);
    }
}

}  // namespace engine
