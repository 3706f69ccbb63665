#pragma once

#include <glm/glm.hpp>

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// Where a ray or line first met a collider. Valid for the frame it was made in.
struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body, null when static
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};
    float distance = 0.f;

    Transform* transform() const;
};

}  // namespace engine
