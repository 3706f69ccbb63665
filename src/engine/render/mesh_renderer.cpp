/*
 * Has no drawing code: a constant built during static initialisation registers the component under
 * its name, with its base and a description for each of its three fields, for reflection to use.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/reflect/type_builder.h"

namespace engine {

namespace {
const TypeRegistration<MeshRenderer> meshRendererType(
    "MeshRenderer", [](TypeBuilder<MeshRenderer>& t) {
        t.base<Component>()
            .field<&MeshRenderer::mesh>(
                "What is drawn: a primitive (cube, sphere, cylinder, capsule, cone, plane) or a "
                "mesh asset")
            .field<&MeshRenderer::color>("Material colour (what hit flashes animate)")
            .field<&MeshRenderer::castShadows>("The mesh casts a shadow");
    });
}  // namespace

}  // namespace engine
