/*
 * Forwards starts and stops from game code to the scheduler of the current world, throwing
 * std::logic_error when that world has none.
 */
#include "engine/routine/routines.h"

#include <stdexcept>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/routine/routine_scheduler.h"

namespace engine {

namespace {
RoutineScheduler& runningScheduler() {
    RoutineScheduler* s = World::current().module<RoutineScheduler>();
    if (!s) throw std::logic_error("the world has no routine scheduler");
    return *s;
}
}  // namespace

RoutineHandle Routines::start(Component& owner, Routine routine) {
    if (!owner.isActiveAndEnabled()) return {};
    return runningScheduler().start(&owner, std::move(routine));
}

void Routines::stop(RoutineHandle& handle) {
    // The scheduler is looked up only for a non-empty handle, so stopping an empty one cannot
    // throw for lack of it.
    if (handle) runningScheduler().stop(handle);
    handle = {};
}

}  // namespace engine
