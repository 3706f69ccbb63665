#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/data_folder.h"
#include "engine/core/event.h"
#include "engine/core/frame_order.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/type_slots.h"
#include "engine/core/world_module.h"

namespace engine {

struct WorldConfig {
    std::string dataDir = defaultDataDir();
    float fixedDeltaTime = 0.02f;
    std::uint64_t seed = 1;
};

// The running game: the active scene, its own clocks and random source and the engine modules
// (routines, files, physics, tweens ...), stepped frame by frame in one fixed order (the same in
// the window and headless). Several worlds may exist side by side: what runs in one reaches it
// through its scene. The one being stepped (else the newest) is current, for the runner's input
// stage and the process-wide log and trace, which belong to no scene.
class World {
  public:
    explicit World(WorldConfig config = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& current();
    static bool hasCurrent();

    Scene& scene() { return *scene_; }
    Clock& clock() { return clock_; }
    Random& random() { return random_; }
    const WorldConfig& config() const { return config_; }

    // Routines, physics and tweens are looked up on nearly every call into them: each module type
    // is searched for once per world, then read from its slot.
    template <class M>
    M* module() const {
        const std::size_t slot = TypeSlots<World>::of<M>();
        if (slot < moduleSlots_.size() && moduleSlots_[slot].resolved)
            return static_cast<M*>(moduleSlots_[slot].module);
        M* found = nullptr;
        for (auto& m : modules_)
            if ((found = dynamic_cast<M*>(m.get()))) break;
        remember(slot, found);
        return found;
    }

    // Replaces the scene now: the old one is torn down, the new one is activated.
    void setScene(std::unique_ptr<Scene> scene);
    // Deferred to the end of the frame, like every scene load requested by game code.
    void requestLoad(int buildIndex);

    // Builds scenes by build index; set by the file layer. Returns null and fills `error` on
    // failure.
    using SceneFactory = std::function<std::unique_ptr<Scene>(int buildIndex, std::string& error)>;
    void setSceneFactory(SceneFactory f) { sceneFactory_ = std::move(f); }
    // Loads now (used by the runner at start-up); false with an error message on failure.
    bool loadNow(int buildIndex, std::string& error);

    // One frame of `dt` real seconds.
    void frame(float dt);

    // An error after which the level cannot go on as its files mean (a runaway spawn refused):
    // the first is kept until the next scene, for a run to stop on and fail with.
    void stopLevel(const std::string& why) {
        if (!levelStop_) levelStop_ = why;
    }
    const std::optional<std::string>& levelStop() const { return levelStop_; }

    // Called by the scene for each component it disables or destroys; tells every module.
    void componentDisabled(const Component& component);

    // Hooks for the runner: the input stage (script events, joystick) and the trace.
    std::function<void()> onInputStage;
    Event<Scene&> sceneLoaded;

  private:
    struct ModuleSlot {
        void* module = nullptr;  // already cast to the type of its slot
        bool resolved = false;
    };
    void remember(std::size_t slot, void* module) const;

    // Makes this world current for the length of a call that runs game code.
    class Running {
      public:
        explicit Running(World& world);
        ~Running();
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
    };

    WorldConfig config_;
    Clock clock_;
    Random random_;
    std::unique_ptr<Scene> scene_;
    void runStage(Stage stage, auto&& call) {
        for (WorldModule* m : staged_[static_cast<std::size_t>(stage)]) call(*m);
    }

    std::vector<std::unique_ptr<WorldModule>> modules_;
    // Per stage, its modules in the frame order's sequence.
    std::array<std::vector<WorldModule*>, kStageCount> staged_;
    mutable std::vector<ModuleSlot> moduleSlots_;
    std::optional<int> pendingLoad_;
    std::optional<std::string> levelStop_;
    SceneFactory sceneFactory_;
    // Clocks accumulate in double so that long runs do not drift (1/60 is not exact in float).
    double fixedAccumulator_ = 0.0;
    double realTime_ = 0.0;
    double gameTime_ = 0.0;
};

// A module of the world running `scene`; null when no world runs it or it has no such module.
template <class M>
M* moduleOf(const Scene& scene) {
    World* world = scene.world();
    return world ? world->module<M>() : nullptr;
}

}  // namespace engine
