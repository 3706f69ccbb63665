#pragma once

#include <vector>

#include "engine/core/world_module.h"
#include "engine/routine/routine.h"

namespace game {

// Pooled wait objects for timed routines, so stations and resource centres wait without making a
// new wait object each time. A wait returns itself to its pool on the ask that ends it. Each world
// keeps its own pools, so one world's waits never show in another's.
class BetterWaitForSeconds {
    struct Pools;  // first, so that a wait can point to the pools it goes back to

  public:
    static constexpr int POOL_INITIAL_SIZE = 4;

    class WaitForSeconds : public engine::PolledWait {
      public:
        float waitUntil = 0.f;
        bool keepWaiting() override;

      private:
        friend class BetterWaitForSeconds;
        Pools* home_ = nullptr;  // the pools, and so the clock, of the world that handed it out
    };
    class WaitForSecondsRealtime : public engine::PolledWait {
      public:
        float waitUntil = 0.f;
        bool keepWaiting() override;

      private:
        friend class BetterWaitForSeconds;
        Pools* home_ = nullptr;
    };

    // Game clock of `world`, the world of the routine that waits.
    static WaitForSeconds& Wait(engine::World& world, float seconds);
    // Real time: unaffected by pausing or slowing the game.
    static WaitForSecondsRealtime& WaitRealtime(engine::World& world, float seconds);

    static std::size_t gamePoolSize(engine::World& world);
    static std::size_t realtimePoolSize(engine::World& world);

  private:
    static Pools& pools(engine::World& world);
    static const engine::ModuleRegistration poolsPerWorld;
};

}  // namespace game
