#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace game {

// Keeps a group in view: the camera glides to the group's centre and widens its field of view
// as the group spreads along x.
class CameraFollowMultiTarget : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Transform>> targets;
    // Camera position relative to the group's centre.
    glm::vec3 offset{0.f};
    float smoothTime = 0.5f;
    // Field of view, degrees, with the group spread over zoomLimiter or more (the wide end)...
    float minZoom = 40.f;
    // ...and with the group on one spot (the narrow end).
    float maxZoom = 10.f;
    // Spread along x, world units, at which the wide end is reached.
    float zoomLimiter = 50.f;

    void start() override;
    void lateUpdate() override;

  private:
    friend struct CameraFollowMultiTargetFields;
    glm::vec3 velocity{0.f};
    engine::Ref<engine::Camera> cam;
};

}  // namespace game
