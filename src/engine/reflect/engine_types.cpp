// Reflection data of the object model's own types.
#include "engine/core/transform.h"
#include "engine/reflect/type_builder.h"

namespace engine {
namespace {
const TypeRegistration<Component> componentType("Component", [](TypeBuilder<Component>&) {});
const TypeRegistration<Transform> transformType("Transform", [](TypeBuilder<Transform>& t) {
    t.base<Component>();
});
}  // namespace
}  // namespace engine
