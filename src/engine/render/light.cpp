/*
 * Reads a light's direction from its object's transform on each call, so turning the object turns
 * the light, and registers the light's fields by name for reflection during static initialisation.
 */
#include "engine/render/light.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/reflect/type_builder.h"

namespace engine {

glm::vec3 Light::direction() const { return transform().forward(); }

Light* Light::find(const Scene& scene) { return scene.findObjectOfType<Light>(); }

namespace {
const TypeRegistration<Light> lightType("Light", [](TypeBuilder<Light>& t) {
    t.base<Component>()
        .field<&Light::color>("Colour of the sunlight")
        .field<&Light::intensity>("Brightness multiplier of the light")
        .field<&Light::shadows>("The light casts shadows");
});
}  // namespace

}  // namespace engine
