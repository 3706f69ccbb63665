#include "engine/render/camera.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"

namespace engine {

namespace {

glm::vec2 gScreenSize{540.0f, 960.0f};

// GL's eye space looks down -Z; ours looks down +Z with +X right, so eye space is the camera's
// local space mirrored in Z.
const glm::mat4 kFlipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));

}  // namespace

Camera* Camera::main(const Scene& scene) {
    // Labels ask for it every frame: the scene's index holds the few enabled cameras, earliest
    // created first.
    const ComponentIndex& live = scene.enabledComponents();
    if (Camera* tagged =
            live.first<Camera>([](const Camera& c) { return c.compareTag("MainCamera"); }))
        return tagged;
    return live.first<Camera>();
}

void Camera::setScreenSize(glm::vec2 pixels) {
    if (pixels.x > 0.0f && pixels.y > 0.0f) gScreenSize = pixels;
}

glm::vec2 Camera::screenSize() { return gScreenSize; }

float Camera::aspect() const { return gScreenSize.x / gScreenSize.y; }

glm::mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // Scale is left out: a scaled camera object must not distort the picture.
    const glm::mat4 pose =
        glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return kFlipZ * glm::inverse(pose);
}

glm::mat4 Camera::shownViewMatrix() const {
    return glm::translate(glm::mat4(1.0f), -shakeOffset) * viewMatrix();
}

glm::mat4 Camera::projectionMatrix() const {
    const float nearPlane = nearClip > 1e-4f ? nearClip : 1e-4f;
    const float farPlane = farClip > nearPlane ? farClip : nearPlane + 1.0f;
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearPlane, farPlane);
}

glm::vec3 Camera::viewportToWorldPoint(const glm::vec3& viewport) const {
    // z is a distance in front of the camera: project a point at that depth back.
    const glm::vec4 clip = projectionMatrix() * glm::vec4(0.0f, 0.0f, -viewport.z, 1.0f);
    const float ndcZ = clip.z / clip.w;
    const glm::vec4 ndc{viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f, ndcZ, 1.0f};
    const glm::vec4 world = glm::inverse(projectionMatrix() * viewMatrix()) * ndc;
    return glm::vec3(world) / world.w;
}

Ray Camera::viewportPointToRay(glm::vec2 viewport) const {
    const glm::mat4 inverse = glm::inverse(projectionMatrix() * viewMatrix());
    const glm::vec2 ndc = viewport * 2.0f - 1.0f;
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    const glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w;
    const glm::vec3 b = glm::vec3(farPoint) / farPoint.w;
    return Ray{a, glm::normalize(b - a)};
}

Ray Camera::screenPointToRay(glm::vec2 screen) const {
    return viewportPointToRay(screen / gScreenSize);
}

namespace {
// A shake moves the view sideways only, so the depth is the camera's own either way.
glm::vec3 toViewport(const Camera& camera, const glm::mat4& view, const glm::vec3& world) {
    const glm::vec4 clip = camera.projectionMatrix() * view * glm::vec4(world, 1.0f);
    const Transform& t = camera.transform();
    const float depth = glm::dot(world - t.position(), t.forward());
    if (clip.w == 0.0f) return {0.5f, 0.5f, depth};
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, depth};
}
}  // namespace

glm::vec3 Camera::worldToViewportPoint(const glm::vec3& world) const {
    return toViewport(*this, viewMatrix(), world);
}

glm::vec3 Camera::worldToShownViewportPoint(const glm::vec3& world) const {
    return toViewport(*this, shownViewMatrix(), world);
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = worldToViewportPoint(world);
    return {v.x * gScreenSize.x, v.y * gScreenSize.y, v.z};
}

namespace {
const TypeRegistration<Camera> cameraType("Camera", [](TypeBuilder<Camera>& t) {
    t.base<Component>()
        .field<&Camera::fieldOfView>("Vertical view angle in degrees")
        .field<&Camera::nearClip>("Nearest distance drawn")
        .field<&Camera::farClip>("Farthest distance drawn")
        .field<&Camera::clearColor>("Background colour behind the level");
});
}  // namespace

}  // namespace engine
