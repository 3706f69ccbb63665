/*
 * Stores module factories in registration order, duplicates included, in a registry built on first
 * use.
 */
#include "engine/core/world_module.h"

namespace engine {

ModuleRegistry& ModuleRegistry::instance() {
    static ModuleRegistry registry;
    return registry;
}

void ModuleRegistry::add(std::string name, Factory factory) {
    factories_.emplace_back(std::move(name), std::move(factory));
}

}  // namespace engine
