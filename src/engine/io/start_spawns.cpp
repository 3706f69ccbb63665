/*
 * Runs a component past every declared lister, each appending to the caller's vector.
 */
#include "engine/io/start_spawns.h"

namespace engine {

namespace {
std::vector<StartSpawns::Lister>& listers() {
    // Built on first use, so static declarations in other files may come in any order.
    static std::vector<StartSpawns::Lister> all;
    return all;
}
}  // namespace

void StartSpawns::declare(Lister lister) { listers().push_back(std::move(lister)); }

void StartSpawns::list(const Component& component, std::vector<const ObjectTemplate*>& out) {
    for (const Lister& l : listers()) l(component, out);
}

}  // namespace engine
