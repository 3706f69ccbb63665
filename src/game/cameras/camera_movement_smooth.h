#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/reflect/values.h"

namespace game {

// A third-person follower: holds its bearing round the target on springs, correcting only its
// distance and height, swings round behind the target when a snap is asked for (fire2), and
// tilts up so the target's centre never rises above a set line of the screen.
class CameraMovementSmooth : public engine::Component {
  public:
    // Nothing happens while it is empty.
    engine::Ref<engine::Transform> target;
    // Horizontal distance kept from the target.
    float distance = 4.f;
    // Height above the target's centre.
    float height = 1.f;
    // Smoothing time of the position springs, seconds.
    float smoothLag = 0.2f;
    // Speed limit of the position springs, units per second.
    float maxSpeed = 10.f;
    // Smoothing time of the snap's angle and distance, seconds.
    float snapLag = 0.3f;
    // Highest screen height (0 bottom, 1 top) at which the target's centre may show.
    float clampHeadPositionScreenSpace = 0.75f;
    bool isSnapping = false;
    // Running spring velocities: x for the angle or the x spring, y for the height, z for the
    // distance or the z spring.
    glm::vec3 velocity{0.f};
    // The target's centre height plus `height`, refreshed every frame.
    float targetHeight = 100000.f;
    // While set, a snap starts whenever none runs.
    bool fire2 = false;

    void SetTarget(const engine::Ref<engine::Transform>& t);
    glm::vec3 GetCenterOffset() const { return centerOffset; }
    // |repeat(b, 360) - repeat(a, 360)|: no wrap-around, so 359 and 1 are 358 apart.
    float AngleDistance(float a, float b) const;

    void lateUpdate() override;

  private:
    friend struct CameraMovementSmoothFields;

    void applySnapping(const glm::vec3& centre);
    void applyPositionDamping(const glm::vec3& goal);
    void setUpRotation(const glm::vec3& centre);
    // Where the camera may stand on the way from `from` to `to`: the first obstacle hit, or `to`.
    glm::vec3 lineOfSight(const glm::vec3& from, const glm::vec3& to);

    // Obstacle layers for the line of sight; empty, the view is never blocked.
    engine::LayerMask lineOfSightMask;
    glm::vec3 headOffset{0.f};
    // From the target's position to its centre.
    glm::vec3 centerOffset{0.f};
};

}  // namespace game
