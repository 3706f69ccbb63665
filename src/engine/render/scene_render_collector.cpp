/*
 * Copies a scene's camera, light and mesh renderers into a frame of plain values. Camera and light
 * start from their defaults on each call, so nothing lingers from the previous frame when the
 * scene has none. The item list and the renderer list are members or caller storage that is
 * refilled, and items come out in ascending instance id.
 */
#include "engine/render/scene_render_collector.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

namespace {
// The order renderers joined the scene. Items are drawn in it (blending depends on it); the index
// keeps object order, which differs for a renderer added later to an older object.
bool joinedEarlier(const MeshRenderer* a, const MeshRenderer* b) {
    return a->instanceId() < b->instanceId();
}
}  // namespace

void SceneRenderCollector::collect(const Scene& scene, glm::ivec2 viewport, RenderFrame& out) {
    out.viewport = viewport;
    out.environment = environment;

    out.camera = CameraData{};
    if (const Camera* camera = Camera::main(scene)) {
        out.camera.view = camera->shownViewMatrix();
        out.camera.projection = camera->projectionMatrix();
        out.camera.position = camera->transform().position();
        const Color& c = camera->clearColor;
        out.camera.clearColor = {c.r, c.g, c.b, c.a};
    } else {
        // No camera: a default view from behind and above the origin, so something shows.
        const glm::vec3 eye{0.0f, 10.0f, -10.0f};
        // The left-handed look-at makes +Z the way the camera faces, while GL looks down -Z. The
        // origin lies about 14.1 units ahead of this eye, at z = 14.1 in its local space, and the
        // flip turns that into -14.1, in front of the GL camera.
        const glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
        const glm::quat facing = glm::quatLookAtLH(glm::normalize(-eye), glm::vec3(0, 1, 0));
        out.camera.view =
            flipZ * glm::inverse(glm::translate(glm::mat4(1.0f), eye) * glm::mat4_cast(facing));
        out.camera.projection = glm::perspective(
            glm::radians(60.0f), Camera::screenSize().x / Camera::screenSize().y, 0.3f, 1000.0f);
        out.camera.position = eye;
    }

    // Fields the component does not carry, such as the shadow strength, keep these defaults.
    out.light = DirectionalLight{};
    if (const Light* light = Light::find(scene)) {
        out.light.direction = light->direction();
        out.light.color = {light->color.r, light->color.g, light->color.b};
        out.light.intensity = light->intensity;
        out.light.shadows = light->shadows;
    }

    // Clearing keeps the vector's capacity for the next frame.
    out.items.clear();
    scene.enabledComponents().collect(renderers_);
    // The check is one linear pass, so the sort is paid for only when the order is really off.
    if (!std::is_sorted(renderers_.begin(), renderers_.end(), joinedEarlier))
        std::sort(renderers_.begin(), renderers_.end(), joinedEarlier);
    for (const MeshRenderer* renderer : renderers_) {
        const MeshHandle mesh = renderer->meshHandle(meshes_);
        // A renderer whose mesh does not resolve is left out of the frame.
        if (!mesh.valid()) continue;
        DrawItem item;
        item.mesh = mesh;
        item.model = renderer->transform().localToWorldMatrix();
        item.color = renderer->colorVector();
        item.castShadows = renderer->castShadows;
        out.items.push_back(item);
    }
}

}  // namespace engine
