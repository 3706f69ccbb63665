#include "game/core/better_wait_for_seconds.h"

#include <memory>

#include "engine/core/time.h"
#include "engine/core/world.h"

namespace game {

// The pools own every wait object ever made; objects whose routine was stopped stay owned here
// (never handed out again) instead of leaking.
struct BetterWaitForSeconds::Pools final : engine::WorldModule {
    std::vector<std::unique_ptr<WaitForSeconds>> ownedGame;
    std::vector<std::unique_ptr<WaitForSecondsRealtime>> ownedReal;
    std::vector<WaitForSeconds*> waitForSecondsPool;
    std::vector<WaitForSecondsRealtime*> waitForSecondsRealtimePool;

    Pools() {
        waitForSecondsPool.reserve(POOL_INITIAL_SIZE);
        waitForSecondsRealtimePool.reserve(POOL_INITIAL_SIZE);
        for (int i = 0; i < POOL_INITIAL_SIZE; ++i) {
            waitForSecondsPool.push_back(makeGame());
            waitForSecondsRealtimePool.push_back(makeReal());
        }
    }
    WaitForSeconds* makeGame() {
        return ownedGame.emplace_back(std::make_unique<WaitForSeconds>()).get();
    }
    WaitForSecondsRealtime* makeReal() {
        return ownedReal.emplace_back(std::make_unique<WaitForSecondsRealtime>()).get();
    }
};

const engine::ModuleRegistration BetterWaitForSeconds::poolsPerWorld(
    "waitPools", [](engine::World&) { return std::make_unique<Pools>(); });

BetterWaitForSeconds::Pools& BetterWaitForSeconds::pools() {
    return *engine::World::current().module<Pools>();
}

bool BetterWaitForSeconds::WaitForSeconds::keepWaiting() {
    if (engine::Time::time() < waitUntil) return true;
    Pool(this);
    return false;
}

bool BetterWaitForSeconds::WaitForSecondsRealtime::keepWaiting() {
    if (engine::Time::realtimeSinceStartup() < waitUntil) return true;
    Pool(this);
    return false;
}

BetterWaitForSeconds::WaitForSeconds& BetterWaitForSeconds::Wait(float seconds) {
    auto& p = pools();
    WaitForSeconds* w;
    if (p.waitForSecondsPool.empty())
        w = p.makeGame();
    else {
        w = p.waitForSecondsPool.back();
        p.waitForSecondsPool.pop_back();
    }
    w->waitUntil = engine::Time::time() + seconds;
    return *w;
}

BetterWaitForSeconds::WaitForSecondsRealtime& BetterWaitForSeconds::WaitRealtime(float seconds) {
    auto& p = pools();
    WaitForSecondsRealtime* w;
    if (p.waitForSecondsRealtimePool.empty())
        w = p.makeReal();
    else {
        w = p.waitForSecondsRealtimePool.back();
        p.waitForSecondsRealtimePool.pop_back();
    }
    w->waitUntil = engine::Time::realtimeSinceStartup() + seconds;
    return *w;
}

void BetterWaitForSeconds::Pool(WaitForSeconds* instance) {
    pools().waitForSecondsPool.push_back(instance);
}
void BetterWaitForSeconds::Pool(WaitForSecondsRealtime* instance) {
    pools().waitForSecondsRealtimePool.push_back(instance);
}

std::size_t BetterWaitForSeconds::gamePoolSize() { return pools().waitForSecondsPool.size(); }
std::size_t BetterWaitForSeconds::realtimePoolSize() {
    return pools().waitForSecondsRealtimePool.size();
}

}  // namespace game
