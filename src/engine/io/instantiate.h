#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/io/prefab.h"

namespace engine {

class GameObject;
class Transform;

// Copies a template into the running scene and runs the copy's awake/onEnable at once. A prefab
// is copied from the template compiled when its file loaded; files are not read here.
// References inside the template are remapped to the copy; references leaving it are kept.
GameObject& instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject& instantiate(const ObjectTemplate& templ, Transform* parent = nullptr);
GameObject& instantiate(const ObjectTemplate& templ, const glm::vec3& position,
                        const glm::quat& rotation, Transform* parent = nullptr);

}  // namespace engine
