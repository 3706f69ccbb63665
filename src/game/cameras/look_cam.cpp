#include "game/cameras/look_cam.h"

#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/camera.h"

namespace game {

void LookCam::lateUpdate() {
    const engine::Camera* camera = engine::Camera::main(gameObject().scene());
    if (camera == nullptr) return;
    const glm::vec3 own = transform().position();
    const glm::vec3 eye = camera->transform().position();
    // Pointing +z away from the camera turns a label's readable side, which faces -z, toward it.
    const glm::vec3 along = inUI ? glm::vec3(0.0f, own.y - eye.y, own.z - eye.z) : own - eye;
    transform().setRotation(engine::Mathf::lookRotation(along));
}

namespace {
const engine::TypeRegistration<LookCam> reg("LookCam", [](engine::TypeBuilder<LookCam>& t) {
    t.base<engine::Component>().field<&LookCam::inUI>(
        "Stays upright, turning only in the vertical plane (for "
        "labels); else faces the camera straight");
});
}  // namespace

}  // namespace game
