#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
class Scene;
class World;

// An engine service with its own place in the frame order (physics, routines, tweens, animators,
// input) or a per-world service of a layer above the object model (the asset cache).
// Modules register a factory once; every World makes its own instances.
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
    // After timed routines: tweens, then animators (ordered by `animateOrder`).
    virtual void animate(float /*dt*/) {}
    virtual int animateOrder() const { return 0; }
    // A new scene has been activated (nav bake) / the current one is about to be torn down.
    virtual void sceneLoaded(Scene&) {}
    virtual void sceneUnloading(Scene&) {}
    // The old scene's last callbacks have run (its onDisable and onDestroy).
    virtual void sceneTornDown() {}
    // The scene has just disabled `component` (its onDisable has run), on its own or on the way
    // to destroying it: what the module runs on the component's behalf stops now.
    virtual void componentDisabled(const Component& /*component*/) {}
};

class ModuleRegistry {
  public:
    using Factory = std::function<std::unique_ptr<WorldModule>(World&)>;
    static ModuleRegistry& instance();
    void add(std::string name, Factory factory);
    const std::vector<std::pair<std::string, Factory>>& factories() const { return factories_; }

  private:
    std::vector<std::pair<std::string, Factory>> factories_;
};

// Static registration helper: `static ModuleRegistration reg("physics", [](World& w){...});`
struct ModuleRegistration {
    ModuleRegistration(std::string name, ModuleRegistry::Factory factory) {
        ModuleRegistry::instance().add(std::move(name), std::move(factory));
    }
};

}  // namespace engine
