/*
 * Hands out reusable timed waits from two pools per world, one for game time and one for real
 * time. Wait() and WaitRealtime() take an idle object and stamp it with an end time; keepWaiting()
 * compares that with the clock and puts the object back when the time is reached. The pools hold
 * plain pointers to idle objects, while the owned lists keep every object alive.
 */
#include "game/core/better_wait_for_seconds.h"

#include <memory>

#include "engine/core/world.h"

namespace game {

// The pools own every wait object ever made; objects whose routine was stopped stay owned here
// (never handed out again) instead of leaking.
struct BetterWaitForSeconds::Pools final : engine::WorldModule {
    // Held by reference, so each ask sees the current time.
    const engine::Clock& clock;
    std::vector<std::unique_ptr<WaitForSeconds>> ownedGame;
    std::vector<std::unique_ptr<WaitForSecondsRealtime>> ownedReal;
    std::vector<WaitForSeconds*> waitForSecondsPool;
    std::vector<WaitForSecondsRealtime*> waitForSecondsRealtimePool;

    explicit Pools(const engine::Clock& worldClock) : clock(worldClock) {
        waitForSecondsPool.reserve(POOL_INITIAL_SIZE);
        waitForSecondsRealtimePool.reserve(POOL_INITIAL_SIZE);
        for (int i = 0; i < POOL_INITIAL_SIZE; ++i) {
            waitForSecondsPool.push_back(make(ownedGame));
            waitForSecondsRealtimePool.push_back(make(ownedReal));
        }
    }
    template <class W>
    W* make(std::vector<std::unique_ptr<W>>& owned) {
        // The pointer stays valid when the vector grows: the unique_ptr moves, the object does
        // not.
        W* w = owned.emplace_back(std::make_unique<W>()).get();
        w->home_ = this;
        return w;
    }
    template <class W>
    W& take(std::vector<W*>& pool, std::vector<std::unique_ptr<W>>& owned) {
        // An empty pool grows on demand: a fifth wait at the same time makes a new object, which
        // joins the pool when it ends.
        if (pool.empty()) return *make(owned);
        W* w = pool.back();
        pool.pop_back();
        return *w;
    }
};

const engine::ModuleRegistration BetterWaitForSeconds::poolsPerWorld(
    "waitPools", [](engine::World& w) { return std::make_unique<Pools>(w.clock()); });

BetterWaitForSeconds::Pools& BetterWaitForSeconds::pools(engine::World& world) {
    return *world.module<Pools>();
}

bool BetterWaitForSeconds::WaitForSeconds::keepWaiting() {
    if (home_->clock.time < waitUntil) return true;
    // Once this has returned false the object may be handed to another routine, so the old one
    // must not ask again; a second ask could put it in the pool twice.
    home_->waitForSecondsPool.push_back(this);
    return false;
}

bool BetterWaitForSeconds::WaitForSecondsRealtime::keepWaiting() {
    if (home_->clock.realtimeSinceStartup < waitUntil) return true;
    home_->waitForSecondsRealtimePool.push_back(this);
    return false;
}

BetterWaitForSeconds::WaitForSeconds& BetterWaitForSeconds::Wait(engine::World& world,
                                                                 float seconds) {
    Pools& p = pools(world);
    WaitForSeconds& w = p.take(p.waitForSecondsPool, p.ownedGame);
    // Zero seconds or fewer ends the wait on the first ask.
    w.waitUntil = p.clock.time + seconds;
    return w;
}

BetterWaitForSeconds::WaitForSecondsRealtime& BetterWaitForSeconds::WaitRealtime(
    engine::World& world, float seconds) {
    Pools& p = pools(world);
    WaitForSecondsRealtime& w = p.take(p.waitForSecondsRealtimePool, p.ownedReal);
    w.waitUntil = p.clock.realtimeSinceStartup + seconds;
    return w;
}

std::size_t BetterWaitForSeconds::gamePoolSize(engine::World& world) {
    return pools(world).waitForSecondsPool.size();
}
std::size_t BetterWaitForSeconds::realtimePoolSize(engine::World& world) {
    return pools(world).waitForSecondsRealtimePool.size();
}

}  // namespace game
