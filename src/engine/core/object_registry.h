#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>

#include "engine/core/object_pool.h"

namespace engine {

class Object;

// Finds live objects by instance id; cloning uses it to keep references that point outside the
// copied hierarchy.
class ObjectRegistry {
  public:
    static ObjectRegistry& instance();
    void add(Object* object);
    void remove(Object* object);
    Object* find(std::uint32_t id) const;

  private:
    std::unordered_map<std::uint32_t, Object*, std::hash<std::uint32_t>,
                       std::equal_to<std::uint32_t>,
                       PoolAllocator<std::pair<const std::uint32_t, Object*>>>
        objects_;
};

}  // namespace engine
