#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/reflect/values.h"
#include "engine/render/ray.h"

namespace engine {

class Scene;

// A perspective camera looking along its object's forward (+Z) with +X to the right of the
// screen, the way levels are laid out. Screen points are pixels with the origin at the bottom
// left; viewport points are 0..1 likewise; the z of a projected point is its distance in front
// of the camera in world units.
class Camera : public Component {
  public:
    // Fields are described where they are registered, in camera.cpp.
    float fieldOfView = 60.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    // Added to the view only, for a moment's shake; the camera's place is not moved by it.
    glm::vec3 shakeOffset{0.f};
    Color clearColor{0.53f, 0.76f, 0.93f, 1.0f};

    // The camera the game sees through: the first active camera tagged "MainCamera", otherwise
    // the first active camera. Null when the scene has none.
    static Camera* main();
    static Camera* main(const Scene& scene);

    // Size of the screen in pixels; the window sets it, headless runs keep the portrait default.
    static void setScreenSize(glm::vec2 pixels);
    static glm::vec2 screenSize();
    float aspect() const;

    glm::mat4 viewMatrix() const;
    // The view as drawn: `viewMatrix` moved by the moment's shake. The picture and everything
    // painted over it (world labels, sprites) go through it, so they shake as one.
    glm::mat4 shownViewMatrix() const;
    glm::mat4 projectionMatrix() const;

    Ray viewportPointToRay(glm::vec2 viewport) const;
    Ray screenPointToRay(glm::vec2 screen) const;
    glm::vec3 worldToViewportPoint(const glm::vec3& world) const;
    // The same for the view as drawn, shake included.
    glm::vec3 worldToShownViewportPoint(const glm::vec3& world) const;
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 viewportToWorldPoint(const glm::vec3& viewport) const;
};

}  // namespace engine
