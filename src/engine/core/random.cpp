/*
 * Falls back to one shared sequence, seeded with 1, when no world is current.
 */
#include "engine/core/random.h"

#include "engine/core/world.h"

namespace engine {

Random& Random::global() {
    if (World::hasCurrent()) return World::current().random();
    static Random spare;
    return spare;
}

}  // namespace engine
