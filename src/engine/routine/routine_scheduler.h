#pragma once

#include <vector>

#include "engine/core/world_module.h"
#include "engine/routine/routine.h"

namespace engine {

class Component;
struct Clock;

// Runs the timed routines of every component in the frame order: fixed-step waits after each
// physics step, everything else once a frame after update. One per world, as a module; game code
// reaches its component's world's through Routines.
class RoutineScheduler final : public WorldModule {
  public:
    // Waits are measured on `clock`, the clock of the world the scheduler belongs to.
    explicit RoutineScheduler(const Clock& clock);
    ~RoutineScheduler() override;

    RoutineHandle start(Component* owner, Routine routine);
    void stop(RoutineHandle handle);
    void stopOwner(const Component* owner);
    void stopAll();

    void afterPhysicsStep() override;
    void afterUpdate() override;
    // A component's routines end the moment the scene disables or destroys it.
    void componentDisabled(const Component& component) override { stopOwner(&component); }
    // Routines of the old scene end with it.
    void sceneTornDown() override { stopAll(); }

    std::size_t activeCount() const;
    bool isRunning(RoutineHandle handle) const;

  private:
    struct Entry {
        Routine::Handle handle;
        Component* owner;
        std::uint64_t id;
        bool stopped = false;
    };
    void resume(Entry& entry);
    // Dates the wait a routine has just suspended on.
    void stamp(Routine::promise_type& promise) const;
    bool ready(const Entry& entry, bool fixedStage) const;
    void compact();

    const Clock& clock_;
    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
    int running_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
