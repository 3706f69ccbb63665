/*
 * Looks up the current world's clock, with one static fallback clock.
 */
#include "engine/core/time.h"

#include "engine/core/world.h"

namespace engine {

Clock& Time::clock() {
    if (World::hasCurrent()) return World::current().clock();
    static Clock spare;
    return spare;
}

}  // namespace engine
