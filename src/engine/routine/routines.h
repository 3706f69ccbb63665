#pragma once

#include "engine/routine/routine.h"

namespace engine {

class Component;

// Game code's entry to the routine scheduler of its component's world. Routines belong to their
// component: the scheduler stops them when the scene disables or destroys it.
//   spawnCoroutine = Routines::start(*this, SpawnResource());
//   Routines::stop(spawnCoroutine);  // harmless once it has ended
class Routines {
  public:
    // Runs `routine` up to its first wait at once. An inactive component starts nothing and gets
    // an empty handle.
    static RoutineHandle start(Component& owner, Routine routine);
    // Stops the routine and empties the handle; an empty handle is ignored.
    static void stop(RoutineHandle& handle);
};

}  // namespace engine
