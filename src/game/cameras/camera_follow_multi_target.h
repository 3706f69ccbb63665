#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_builder_fwd.h"
#include "engine/render/camera.h"

namespace game {

// Keeps a group in view: the camera glides to the group's centre and widens its field of view
// as the group spreads along x.
class CameraFollowMultiTarget : public engine::Component {
  public:
    // Registers the fields, in file order and each with what it does, and the operations.
    static void describe(engine::TypeBuilder<CameraFollowMultiTarget>& t);

    std::vector<engine::Ref<engine::Transform>> targets;
    glm::vec3 offset{0.f};
    float smoothTime = 0.5f;
    float minZoom = 40.f;
    float maxZoom = 10.f;
    float zoomLimiter = 50.f;

    void start() override;
    void lateUpdate() override;

  private:
    glm::vec3 velocity{0.f};
    engine::Ref<engine::Camera> cam;
};

}  // namespace game
