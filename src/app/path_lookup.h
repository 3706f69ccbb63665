#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/object.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace app {

// Finds objects by path and keeps each answer while the scene's hierarchy stays as it was: a
// script names the same few objects thousands of times in a scene of thousands of roots.
class PathLookup {
  public:
    // The first live object at `path` ("/A/B[1]"), or null.
    engine::GameObject* find(const engine::Scene& scene, const std::string& path);

  private:
    // Misses are kept too: a null answer.
    std::unordered_map<std::string, engine::Ref<engine::GameObject>> answers_;
    std::uint64_t changes_ = 0;
};

}  // namespace app
