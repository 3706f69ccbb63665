#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/io/prefab.h"

namespace engine {

class GameObject;
class Scene;
class Transform;

// Copies a template into `scene` and runs the copy's awake/onEnable at once. A prefab is copied
// from the template compiled when its file loaded; files are not read here. References inside
// the template are remapped to the copy; references leaving it are kept. A parent must be in
// `scene`.
GameObject& instantiate(Scene& scene, const Prefab& prefab, Transform* parent = nullptr);
GameObject& instantiate(Scene& scene, const GameObject& original, Transform* parent = nullptr);
GameObject& instantiate(Scene& scene, const ObjectTemplate& templ, Transform* parent = nullptr);
GameObject& instantiate(Scene& scene, const ObjectTemplate& templ, const glm::vec3& position,
                        const glm::quat& rotation, Transform* parent = nullptr);

}  // namespace engine
