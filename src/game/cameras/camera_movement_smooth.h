#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_builder_fwd.h"
#include "engine/reflect/values.h"

namespace game {

// A third-person follower: holds its bearing round the target on springs, correcting only its
// distance and height, swings round behind the target when a snap is asked for (fire2), and
// tilts up so the target's centre never rises above a set line of the screen.
class CameraMovementSmooth : public engine::Component {
  public:
    // Registers the fields, in file order and each with what it does, and the operations.
    static void describe(engine::TypeBuilder<CameraMovementSmooth>& t);

    engine::Ref<engine::Transform> target;
    float distance = 4.f;
    float height = 1.f;
    float smoothLag = 0.2f;
    float maxSpeed = 10.f;
    float snapLag = 0.3f;
    float clampHeadPositionScreenSpace = 0.75f;
    bool isSnapping = false;
    // Running spring velocities: x for the angle or the x spring, y for the height, z for the
    // distance or the z spring.
    glm::vec3 velocity{0.f};
    float targetHeight = 100000.f;
    bool fire2 = false;

    void SetTarget(const engine::Ref<engine::Transform>& t);
    glm::vec3 GetCenterOffset() const { return centerOffset; }
    // |repeat(b, 360) - repeat(a, 360)|: no wrap-around, so 359 and 1 are 358 apart.
    float AngleDistance(float a, float b) const;

    void lateUpdate() override;

  private:
    void applySnapping(const glm::vec3& centre);
    void applyPositionDamping(const glm::vec3& goal);
    void setUpRotation(const glm::vec3& centre);
    // Where the camera may stand on the way from `from` to `to`: the first obstacle hit, or `to`.
    glm::vec3 lineOfSight(const glm::vec3& from, const glm::vec3& to);

    engine::LayerMask lineOfSightMask;
    glm::vec3 headOffset{0.f};
    glm::vec3 centerOffset{0.f};
};

}  // namespace game
