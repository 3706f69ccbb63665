#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Scene;
class Transform;

// One step of an object path: a name and, for same-named siblings, the 0-based index among
// them ("Wood[2]").
struct PathStep {
    std::string name;
    std::optional<std::size_t> index;
};

// The steps of "/A/B[1]/C" (or "./A"): empty steps and "." are skipped.
std::vector<PathStep> parsePath(const std::string& path);

// Every live object at `path` from the scene root.
std::vector<GameObject*> findAll(const Scene& scene, const std::string& path);

}  // namespace engine
