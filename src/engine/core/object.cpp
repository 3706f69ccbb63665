/*
 * Gives each object an id and a pooled liveness flag, and keeps it findable by id until its
 * destructor runs.
 */
#include "engine/core/object.h"

#include "engine/core/object_registry.h"

namespace engine {

namespace {
std::uint32_t nextObjectId = 1;
}

Object::Object()
    : id_(nextObjectId++), liveness_(std::allocate_shared<Liveness>(PoolAllocator<Liveness>())) {
    ObjectRegistry::instance().add(this);
}

Object::~Object() {
    liveness_->alive = false;
    ObjectRegistry::instance().remove(this);
}

}  // namespace engine
