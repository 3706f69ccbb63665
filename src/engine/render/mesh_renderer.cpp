#include "engine/render/mesh_renderer.h"

#include "engine/reflect/type_builder.h"

namespace engine {

namespace {
const TypeRegistration<MeshRenderer> meshRendererType("MeshRenderer",
                                                      [](TypeBuilder<MeshRenderer>& t) {
                                                          t.base<Component>()
                                                              .field("mesh", &MeshRenderer::mesh)
                                                              .field("color", &MeshRenderer::color)
                                                              .field("castShadows",
                                                                     &MeshRenderer::castShadows);
                                                      });
}  // namespace

}  // namespace engine
