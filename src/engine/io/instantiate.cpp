#include "engine/io/instantiate.h"

#include <map>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/asset_cache.h"
#include "engine/io/object_builder.h"
#include "engine/reflect/type_registry.h"

namespace engine {

namespace {

void reportErrors(const std::vector<std::string>& errors) {
    for (auto& e : errors) Log::error("instantiate: " + e);
}

// Makes the object tree and components of `src` under `parent`, recording old id -> new object.
GameObject& copyStructure(Scene& scene, const GameObject& src, Transform* parent,
                          std::map<std::uint32_t, Object*>& remap,
                          std::vector<std::pair<const Component*, Component*>>& pairs) {
    GameObject& dst = scene.createObject(src.name, parent);
    dst.tag = src.tag;
    dst.layer = src.layer;
    dst.setActive(src.activeSelf());
    dst.transform().setLocalPosition(src.transform().localPosition());
    dst.transform().setLocalRotation(src.transform().localRotation());
    dst.transform().setLocalScale(src.transform().localScale());
    remap[src.instanceId()] = &dst;
    remap[src.transform().instanceId()] = &dst.transform();
    for (auto& c : src.components()) {
        if (c.get() == &src.transform() || c->life().destroyed) continue;
        const TypeInfo* type = TypeRegistry::instance().findByType(typeid(*c));
        if (!type || !type->createComponent) continue;  // unregistered helpers are not copied
        Component& copy = dst.attach(type->createComponent());
        copy.setEnabled(c->enabled());
        remap[c->instanceId()] = &copy;
        pairs.emplace_back(c.get(), &copy);
    }
    for (Transform* child : src.transform().children())
        if (!child->gameObject().isDestroyPending())
            copyStructure(scene, child->gameObject(), &dst.transform(), remap, pairs);
    return dst;
}

}  // namespace

GameObject& instantiate(const Prefab& prefab, Transform* parent) {
    World& world = World::current();
    Scene& scene = world.scene();
    std::vector<std::string> errors;
    GameObject* root = nullptr;
    {
        Scene::Construction building(scene);
        ObjectBuilder builder(scene, world.assets(), errors);
        root = builder.buildPrefab(prefab.root, prefab.assetPath(), parent);
        if (!root) root = &scene.createObject("(broken prefab)", parent);
        builder.resolveFields();
    }
    reportErrors(errors);
    scene.activate(*root);
    return *root;
}

GameObject& instantiate(const GameObject& original, Transform* parent) {
    Scene& scene = World::current().scene();
    std::map<std::uint32_t, Object*> remap;
    std::vector<std::pair<const Component*, Component*>> pairs;
    std::vector<std::string> errors;
    GameObject* root = nullptr;
    {
        Scene::Construction building(scene);
        root = &copyStructure(scene, original, parent, remap, pairs);
        if (!parent) {
            // A root copy keeps the original's world pose.
            root->transform().setPosition(original.transform().position());
            root->transform().setRotation(original.transform().rotation());
            root->transform().setLocalScale(original.transform().lossyScale());
        }
        WriteContext w(WriteContext::Mode::Ids);
        for (auto& [from, to] : pairs) {
            const TypeInfo* type = TypeRegistry::instance().findByType(typeid(*from));
            const void* src = type->fromComponent(const_cast<Component*>(from));
            void* dst = type->fromComponent(to);
            SceneReadContext c("instantiate " + original.name, errors, scene,
                               World::current().assets(), root, "", &remap);
            for (const FieldInfo& f : type->fields) {
                ReadContext::Scope s(c, f.name);
                f.read(dst, f.write(src, w), c);
            }
        }
    }
    reportErrors(errors);
    scene.activate(*root);
    return *root;
}

GameObject& instantiate(const ObjectTemplate& templ, Transform* parent) {
    if (templ.prefab) return instantiate(*templ.prefab, parent);
    if (templ.object) return instantiate(*templ.object.get(), parent);
    throw MissingReference("object template is empty");
}

GameObject& instantiate(const ObjectTemplate& templ, const glm::vec3& position,
                        const glm::quat& rotation, Transform* parent) {
    // Pose is set before awake runs, as in the engines designers know.
    Scene& scene = World::current().scene();
    GameObject* made = nullptr;
    {
        Scene::Construction building(scene);
        made = &instantiate(templ, parent);
    }
    made->transform().setPosition(position);
    made->transform().setRotation(rotation);
    scene.activate(*made);
    return *made;
}

}  // namespace engine
