/*
 * Writes the running scene as JSON for inspection. dumpWorld adds the clock and scene details to a
 * flat list of objects, which dumpTree fills by walking down from each root. dumpObject describes
 * one object and uses the reflected type of each component to write its fields.
 */
#include "engine/io/dump.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/reflect/codec.h"
#include "engine/reflect/type_registry.h"

namespace engine {

namespace {
// Adds the parent before its children, all to the same array, so the hierarchy shows in each
// object's "path" and not in nesting.
void dumpTree(const GameObject& o, nlohmann::json& out) {
    out.push_back(dumpObject(o));
    for (Transform* child : o.transform().children()) dumpTree(child->gameObject(), out);
}
}  // namespace

nlohmann::json dumpObject(const GameObject& o) {
    const WriteContext w;
    const Transform& t = o.transform();
    nlohmann::json comps = nlohmann::json::array();
    for (auto& c : o.components()) {
        // The transform is one of the components, but its values are written as the object's own
        // position, rotation and scale keys, so it is left out of the list.
        if (c.get() == &t) continue;
        const TypeInfo* type = TypeRegistry::instance().findByType(typeid(*c));
        nlohmann::json fields = nlohmann::json::object();
        // The type is looked up by the component's dynamic type. An unregistered component is
        // still listed with its name and enabled state, but with empty fields.
        if (type && type->fromComponent) {
            const void* self = type->fromComponent(c.get());
            for (auto& f : type->fields) fields[f.name] = f.write(self, w);
        }
        comps.push_back(
            {{"type", c->typeName()}, {"enabled", c->enabled()}, {"fields", std::move(fields)}});
    }
    // The pose is given twice: position, rotation and scale in world space, and the local keys
    // relative to the parent. For a root object the two agree.
    return {{"path", o.indexedPath()},
            {"id", o.instanceId()},
            {"name", o.name},
            {"tag", o.tag},
            {"layer", o.layer},
            {"active", o.activeSelf()},
            {"activeInHierarchy", o.activeInHierarchy()},
            {"position", Codec<glm::vec3>::write(t.position(), w)},
            {"rotation", Codec<glm::quat>::write(t.rotation(), w)},
            {"scale", Codec<glm::vec3>::write(t.lossyScale(), w)},
            {"localPosition", Codec<glm::vec3>::write(t.localPosition(), w)},
            {"localRotation", Codec<glm::quat>::write(t.localRotation(), w)},
            {"localScale", Codec<glm::vec3>::write(t.localScale(), w)},
            {"components", std::move(comps)}};
}

nlohmann::json dumpWorld(World& world) {
    const Clock& c = world.clock();
    nlohmann::json objects = nlohmann::json::array();
    for (GameObject* r : world.scene().roots()) dumpTree(*r, objects);
    // A negative frame count is written as 0.
    return {{"frame", std::max(c.frameCount, 0L)},
            {"time", codec_detail::cleanFloat(c.time)},
            {"realtime", codec_detail::cleanFloat(c.realtimeSinceStartup)},
            {"scene", {{"name", world.scene().name()}, {"buildIndex", world.scene().buildIndex()}}},
            {"objects", std::move(objects)}};
}

}  // namespace engine
