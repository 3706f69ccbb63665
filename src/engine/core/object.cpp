/*
 * Gives each object the next id, from 1, and its own pooled liveness flag.
 */
#include "engine/core/object.h"

namespace engine {

namespace {
std::uint32_t nextObjectId = 1;
}

Object::Object()
    : id_(nextObjectId++), liveness_(std::allocate_shared<Liveness>(PoolAllocator<Liveness>())) {}

Object::~Object() { liveness_->alive = false; }

}  // namespace engine
