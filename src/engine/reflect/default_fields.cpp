/*
 * Produces the JSON a type's fields have, either for a given instance or for a newly made
 * component.
 */
#include "engine/reflect/default_fields.h"

#include "engine/core/component.h"
#include "engine/core/scene.h"

namespace engine {

// self must point to the type's own class, as fromComponent returns it, because the field writers
// cast it back unchecked.
json writeFields(const TypeInfo& type, const void* self) {
    const WriteContext paths;
    json out = json::object();
    for (const FieldInfo& f : type.fields) out[f.name] = f.write(self, paths);
    return out;
}

json writeNewComponentFields(const TypeInfo& type) {
    // Types that cannot be built, such as abstract ones, have no createComponent and give an empty
    // object.
    if (!type.createComponent || !type.fromComponent) return json::object();
    Scene scratch("defaults");
    // Dropped without teardown, as a failed load is: its components never ran.
    Scene::Construction quiet(scratch);
    GameObject& holder = scratch.createObject(type.name);
    Component& component = holder.attach(type.createComponent());
    // The JSON is complete before the scratch scene and the component go out of scope.
    return writeFields(type, type.fromComponent(&component));
}

}  // namespace engine
