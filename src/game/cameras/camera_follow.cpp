/*
 * Moves an object part of the way toward a point beside its target each frame, then turns it to
 * face the target itself. Without a live target it stays as it is.
 */
#include "game/cameras/camera_follow.h"

#include "engine/core/mathf.h"
#include "engine/reflect/type_builder.h"

namespace game {

void CameraFollow::lateUpdate() {
    const engine::Transform* followed = target.get();
    if (!followed) return;
    const glm::vec3 goal = followed->position() + offset;
    const glm::vec3 position = transform().position();
    // At 0.125 a goal 8 units away is approached by 1 unit now and 0.875 next frame; the clamp
    // prevents overshooting.
    transform().setPosition(position + (goal - position) * engine::Mathf::clamp01(smoothSpeed));
    transform().lookAt(followed->position(), glm::vec3(0.f, 1.f, 0.f));
}

namespace {
const engine::TypeRegistration<CameraFollow> reg(
    "CameraFollow", [](engine::TypeBuilder<CameraFollow>& t) {
        t.base<engine::Component>();
        t.field<&CameraFollow::target>("Object the camera follows");
        t.field<&CameraFollow::smoothSpeed>("How quickly the camera catches up (0..1 per frame)")
            .range(0, 1);
        t.field<&CameraFollow::offset>("Camera position relative to the target");
    });
}  // namespace

}  // namespace game
