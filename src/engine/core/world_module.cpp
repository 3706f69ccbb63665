/*
 * Keeps the process-wide module list, built on first use, in registration order.
 */
#include "engine/core/world_module.h"

namespace engine {

ModuleRegistry& ModuleRegistry::instance() {
    static ModuleRegistry registry;
    return registry;
}

void ModuleRegistry::add(Entry entry) { entries_.push_back(std::move(entry)); }

}  // namespace engine
