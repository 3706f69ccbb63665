/*
 * Registers the component with reflection during static initialisation. The field names are also
 * the keys SceneEditLog writes into scene files, so renaming one changes the saved format.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/reflect/type_builder.h"

namespace engine {

namespace {
const TypeRegistration<MeshRenderer> meshRendererType(
    "MeshRenderer", [](TypeBuilder<MeshRenderer>& t) {
        t.base<Component>()
            .field("mesh", &MeshRenderer::mesh,
                   "What is drawn: a primitive (cube, sphere, cylinder, capsule, cone, plane) or a "
                   "mesh asset")
            .field("color", &MeshRenderer::color, "Material colour (what hit flashes animate)")
            .field("castShadows", &MeshRenderer::castShadows, "The mesh casts a shadow");
    });
}  // namespace

}  // namespace engine
