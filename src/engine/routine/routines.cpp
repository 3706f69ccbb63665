/*
 * Starts routines on the scheduler of the owner's world if the owner is active, and sends stops to
 * the scheduler named in the handle.
 */
#include "engine/routine/routines.h"

#include <stdexcept>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/routine/routine_scheduler.h"

namespace engine {

RoutineHandle Routines::start(Component& owner, Routine routine) {
    // Returning here destroys the routine's frame before its body has run.
    if (!owner.isActiveAndEnabled()) return {};
    RoutineScheduler* s = owner.world().module<RoutineScheduler>();
    if (!s) throw std::logic_error("the world has no routine scheduler");
    return s->start(&owner, std::move(routine));
}

void Routines::stop(RoutineHandle& handle) {
    if (handle) handle.scheduler->stop(handle);
    handle = {};
}

}  // namespace engine
