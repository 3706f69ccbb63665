/*
 * Frames a group of objects by boxing the positions of its live targets every frame. The box's
 * centre plus the offset drives a damped move, and the box's width along x drives the field of
 * view. The camera is looked up once in start; without one the object still moves but nothing
 * zooms.
 */
#include "game/cameras/camera_follow_multi_target.h"

#include "engine/core/mathf.h"
#include "engine/mesh/mesh_data.h"
#include "engine/reflect/type_builder.h"

namespace game {

void CameraFollowMultiTarget::start() { cam = getComponent<engine::Camera>(); }

void CameraFollowMultiTarget::lateUpdate() {
    // Targets destroyed since the scene was set up drop out of the group.
    bool any = false;
    int count = 0;
    engine::Bounds box;
    for (const auto& ref : targets) {
        const engine::Transform* t = ref.get();
        if (!t) continue;
        const glm::vec3 p = t->position();
        // The first live target seeds both corners, so the box's initial values never become part
        // of the group's extent.
        if (!any) box.min = box.max = p;
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
        any = true;
        ++count;
    }
    // With no live target left, position and field of view stay as they were.
    if (!any) return;

    const glm::vec3 centre = count == 1 ? box.min : box.center();
    transform().setPosition(engine::Mathf::smoothDamp(transform().position(), centre + offset,
                                                      velocity, smoothTime,
                                                      engine::Mathf::kInfinity, clock().deltaTime));

    engine::Camera* camera = cam.get();
    if (!camera) return;
    const float spread = box.max.x - box.min.x;
    // A limit of zero or less puts any spread at the wide end instead of dividing by zero.
    const float fraction = zoomLimiter > 0.f ? engine::Mathf::clamp01(spread / zoomLimiter)
                                             : (spread > 0.f ? 1.f : 0.f);
    // The field of view grows with spread, so minZoom is the wide end here. With the defaults 10,
    // 40 and 50, a spread of 25 gives fraction 0.5 and a wanted view of 25 degrees.
    const float wanted = maxZoom + (minZoom - maxZoom) * fraction;
    // Closes a share of the gap equal to the frame time: 2% in a 0.02 s frame. The clamp keeps a
    // frame longer than a second from overshooting.
    camera->fieldOfView +=
        (wanted - camera->fieldOfView) * engine::Mathf::clamp01(clock().deltaTime);
}

void CameraFollowMultiTarget::describe(engine::TypeBuilder<CameraFollowMultiTarget>& t) {
    using C = CameraFollowMultiTarget;
    t.base<engine::Component>();
    t.field<&C::targets>("Objects to keep in view together");
    t.field<&C::offset>("Camera position relative to the group's centre");
    t.field<&C::smoothTime>("Seconds the camera takes to settle on the group").atLeast(0);
    t.field<&C::minZoom>("Field of view when the group is spread wide, degrees");
    t.field<&C::maxZoom>("Field of view when the group is close together, degrees");
    t.field<&C::zoomLimiter>("Spread of the group at which the view reaches minZoom");
    t.field<&C::velocity>("Set by the game: running speed of the camera's move");
    t.field<&C::cam>("Set by the game: the camera on this object");
}

namespace {
const engine::TypeRegistration<CameraFollowMultiTarget> reg("CameraFollowMultiTarget");
}  // namespace

}  // namespace game
