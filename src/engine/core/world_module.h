#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/frame_order.h"

namespace engine {

class Component;
class Scene;
class World;

// An engine service with its own place in the frame order (physics, routines, tweens, animators,
// input) or a per-world service of a layer above the object model (the asset cache).
// Modules register a factory once; every World makes its own instances. Which hooks a module has
// decides the stages it runs in; where it runs within each is written in frame_order.cpp.
class WorldModule {
  public:
    virtual ~WorldModule() = default;
    // Inside each fixed step, after fixedUpdate: push poses, step, pull poses, send contacts.
    virtual void physicsStep(float /*dt*/) {}
    // After each physics step and its contact calls: what waits for the next step resumes.
    virtual void afterPhysicsStep() {}
    // Input stage, once a frame before update.
    virtual void input() {}
    // After update: timed routines.
    virtual void afterUpdate() {}
    // After timed routines: agents, tweens, animators.
    virtual void animate(float /*dt*/) {}
    // A new scene has been activated (nav bake) / the current one is about to be torn down.
    virtual void sceneLoaded(Scene&) {}
    virtual void sceneUnloading(Scene&) {}
    // The old scene's last callbacks have run (its onDisable and onDestroy).
    virtual void sceneTornDown() {}
    // The scene has just disabled `component` (its onDisable has run), on its own or on the way
    // to destroying it: what the module runs on the component's behalf stops now.
    virtual void componentDisabled(const Component& /*component*/) {}
};

namespace module_hooks {
// A hook is inherited untouched when naming it through M still gives WorldModule's own member. An
// override M cannot name here (private) counts as present.
template <class M>
concept keepsPhysicsStep = std::is_same_v<decltype(&M::physicsStep), void (WorldModule::*)(float)>;
template <class M>
concept keepsAfterPhysicsStep =
    std::is_same_v<decltype(&M::afterPhysicsStep), void (WorldModule::*)()>;
template <class M>
concept keepsInput = std::is_same_v<decltype(&M::input), void (WorldModule::*)()>;
template <class M>
concept keepsAfterUpdate = std::is_same_v<decltype(&M::afterUpdate), void (WorldModule::*)()>;
template <class M>
concept keepsAnimate = std::is_same_v<decltype(&M::animate), void (WorldModule::*)(float)>;
template <class M>
concept keepsSceneLoaded = std::is_same_v<decltype(&M::sceneLoaded), void (WorldModule::*)(Scene&)>;
template <class M>
concept keepsSceneUnloading =
    std::is_same_v<decltype(&M::sceneUnloading), void (WorldModule::*)(Scene&)>;
template <class M>
concept keepsSceneTornDown = std::is_same_v<decltype(&M::sceneTornDown), void (WorldModule::*)()>;
template <class M>
concept keepsComponentDisabled =
    std::is_same_v<decltype(&M::componentDisabled), void (WorldModule::*)(const Component&)>;
}  // namespace module_hooks

template <class M>
constexpr StageSet stagesOf() {
    using namespace module_hooks;
    StageSet s = 0;
    if constexpr (!keepsPhysicsStep<M>) s |= stageBit(Stage::PhysicsStep);
    if constexpr (!keepsAfterPhysicsStep<M>) s |= stageBit(Stage::AfterPhysicsStep);
    if constexpr (!keepsInput<M>) s |= stageBit(Stage::Input);
    if constexpr (!keepsAfterUpdate<M>) s |= stageBit(Stage::AfterUpdate);
    if constexpr (!keepsAnimate<M>) s |= stageBit(Stage::Animate);
    if constexpr (!keepsSceneLoaded<M>) s |= stageBit(Stage::SceneLoaded);
    if constexpr (!keepsSceneUnloading<M>) s |= stageBit(Stage::SceneUnloading);
    if constexpr (!keepsSceneTornDown<M>) s |= stageBit(Stage::SceneTornDown);
    if constexpr (!keepsComponentDisabled<M>) s |= stageBit(Stage::ComponentDisabled);
    return s;
}

class ModuleRegistry {
  public:
    using Factory = std::function<std::unique_ptr<WorldModule>(World&)>;
    struct Entry {
        std::string name;
        StageSet stages;
        Factory factory;
    };
    static ModuleRegistry& instance();
    void add(Entry entry);
    const std::vector<Entry>& entries() const { return entries_; }

  private:
    std::vector<Entry> entries_;
};

// Static registration helper: `static ModuleRegistration reg("physics", [](World& w){...});`.
// The factory returns the module's own type, so that its hooks, and so its stages, are known.
struct ModuleRegistration {
    template <class F>
    ModuleRegistration(std::string name, F factory) {
        using M = typename std::invoke_result_t<F&, World&>::element_type;
        static_assert(!std::is_same_v<M, WorldModule>,
                      "a module factory returns the module's own type");
        ModuleRegistry::instance().add(
            {std::move(name), stagesOf<M>(),
             [factory](World& w) -> std::unique_ptr<WorldModule> { return factory(w); }});
    }
};

}  // namespace engine
