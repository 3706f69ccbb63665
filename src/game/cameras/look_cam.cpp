#include "game/cameras/look_cam.h"

#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/camera.h"

namespace game {

void LookCam::lateUpdate() {
    const engine::Camera* camera = engine::Camera::main(gameObject().scene());
    if (camera == nullptr) return;
    engine::Transform& self = transform();
    const engine::Transform& view = camera->transform();
    // Reading the positions first brings both poses up to date, so their versions are current.
    const glm::vec3 own = self.position();
    const glm::vec3 eye = view.position();
    if (camera == turnedFor_ && inUI == turnedInUI_ && self.poseVersion() == ownPose_ &&
        view.poseVersion() == cameraPose_)
        return;  // the same turn again would set the same rotation
    // Pointing +z away from the camera turns a label's readable side, which faces -z, toward it.
    const glm::vec3 along = inUI ? glm::vec3(0.0f, own.y - eye.y, own.z - eye.z) : own - eye;
    self.setRotation(engine::Mathf::lookRotation(along));
    // Read once more so that a later move of a parent bumps the version again.
    (void)self.position();
    turnedFor_ = camera;
    turnedInUI_ = inUI;
    ownPose_ = self.poseVersion();
    cameraPose_ = view.poseVersion();
}

namespace {
const engine::TypeRegistration<LookCam> reg("LookCam", [](engine::TypeBuilder<LookCam>& t) {
    t.base<engine::Component>().field<&LookCam::inUI>(
        "Stays upright, turning only in the vertical plane (for "
        "labels); else faces the camera straight");
});
}  // namespace

}  // namespace game
