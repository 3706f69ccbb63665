/*
 * Keeps one process-wide table from instance id to object pointer, without owning the objects.
 */
#include "engine/core/object_registry.h"

#include "engine/core/object.h"

namespace engine {

ObjectRegistry& ObjectRegistry::instance() {
    static ObjectRegistry registry;
    return registry;
}

void ObjectRegistry::add(Object* object) { objects_[object->instanceId()] = object; }

void ObjectRegistry::remove(Object* object) { objects_.erase(object->instanceId()); }

// An object marked destroyed is still found until its destructor runs.
Object* ObjectRegistry::find(std::uint32_t id) const {
    auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : it->second;
}

}  // namespace engine
