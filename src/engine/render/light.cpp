#include "engine/render/light.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/reflect/type_builder.h"

namespace engine {

glm::vec3 Light::direction() const { return transform().forward(); }

Light* Light::find(const Scene& scene) {
    for (Light* l : scene.findObjectsOfType<Light>()) {
        if (l->enabled()) return l;
    }
    return nullptr;
}

namespace {
const TypeRegistration<Light> lightType("Light", [](TypeBuilder<Light>& t) {
    t.base<Component>()
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("shadows", &Light::shadows);
});
}  // namespace

}  // namespace engine
