#pragma once

#include <vector>

#include "engine/core/world_module.h"
#include "engine/routine/routine.h"

namespace game {

// Pooled wait objects for timed routines, so stations and resource centres wait without making a
// new wait object each time. A wait returns itself to its pool on the ask that ends it. Each world
// keeps its own pools, so one world's waits never show in another's.
class BetterWaitForSeconds {
  public:
    static constexpr int POOL_INITIAL_SIZE = 4;

    class WaitForSeconds : public engine::PolledWait {
      public:
        float waitUntil = 0.f;
        bool keepWaiting() override;
    };
    class WaitForSecondsRealtime : public engine::PolledWait {
      public:
        float waitUntil = 0.f;
        bool keepWaiting() override;
    };

    // Game clock.
    static WaitForSeconds& Wait(float seconds);
    // Real time: unaffected by pausing or slowing the game.
    static WaitForSecondsRealtime& WaitRealtime(float seconds);

    static std::size_t gamePoolSize();
    static std::size_t realtimePoolSize();

  private:
    static void Pool(WaitForSeconds* instance);
    static void Pool(WaitForSecondsRealtime* instance);
    struct Pools;
    static Pools& pools();
    static const engine::ModuleRegistration poolsPerWorld;
};

}  // namespace game
