#include "engine/io/instantiate.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/io/object_builder.h"
#include "engine/io/prefab_template.h"
#include "engine/reflect/field_copy.h"
#include "engine/reflect/type_registry.h"

namespace engine {

namespace {

// Original -> copy for every object, transform and component of one copied hierarchy.
class CopyRemap : public ObjectRemap {
  public:
    void clear() { pairs_.clear(); }
    void add(const Object& original, Object& copy) { pairs_.emplace_back(&original, &copy); }
    void seal() { std::sort(pairs_.begin(), pairs_.end(), byOriginal); }
    Object* map(Object* original) const override {
        const Pair key{original, nullptr};
        auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key, byOriginal);
        return it != pairs_.end() && it->first == original ? it->second : original;
    }

  private:
    using Pair = std::pair<const Object*, Object*>;
    static bool byOriginal(const Pair& a, const Pair& b) { return a.first < b.first; }
    std::vector<Pair> pairs_;
};

struct ComponentPair {
    const Component* original;
    Component* copy;
    const TypeInfo* type;
};

// The tables of one copy. Kept between spawns so a warm spawn does not grow them; a copy started
// while another is being made (a field setter that spawns) gets its own.
struct CopyTables {
    CopyRemap remap;
    std::vector<ComponentPair> components;
    bool inUse = false;
};

// Makes the object tree and components of `src` under `parent`, recording each original's copy.
GameObject& copyStructure(Scene& scene, const GameObject& src, Transform* parent,
                          CopyTables& tables) {
    GameObject& dst = scene.createObject(src.name, parent);
    dst.tag = src.tag;
    dst.layer = src.layer;
    dst.setActive(src.activeSelf());
    dst.transform().setLocalPosition(src.transform().localPosition());
    dst.transform().setLocalRotation(src.transform().localRotation());
    dst.transform().setLocalScale(src.transform().localScale());
    tables.remap.add(src, dst);
    tables.remap.add(src.transform(), dst.transform());
    for (auto& c : src.components()) {
        if (c.get() == &src.transform() || c->life().destroyed) continue;
        const TypeInfo* type = TypeRegistry::instance().findByType(typeid(*c));
        if (!type || !type->createComponent) continue;  // unregistered helpers are not copied
        Component& copy = dst.attach(type->createComponent());
        copy.setEnabled(c->enabled());
        tables.remap.add(*c, copy);
        tables.components.push_back({c.get(), &copy, type});
    }
    for (Transform* child : src.transform().children())
        if (!child->gameObject().isDestroyPending())
            copyStructure(scene, child->gameObject(), &dst.transform(), tables);
    return dst;
}

// Levels of objects from `root` down to its deepest descendant (1 for a lone object).
int heightOf(const GameObject& root) {
    int height = 0;
    for (const Transform* child : root.transform().children())
        height = std::max(height, heightOf(child->gameObject()));
    return height + 1;
}

// A copy may not make the hierarchy deeper than a file may. Checked before anything is made, so
// a template whose start spawns it into its own copy stops at the limit instead of building for
// ever, and no half-made copy is left behind.
// The level is then broken, not just one call: the world is told, so a run stops and fails.
void requireRoomFor(const GameObject& original, const Transform* parent, const std::string& what) {
    if (ObjectBuilder::depthOf(parent) + heightOf(original) <= ObjectBuilder::kMaxDepth) return;
    const std::string why = "instantiate: " + what + ": objects are nested deeper than " +
                            std::to_string(ObjectBuilder::kMaxDepth) + " levels";
    World::current().stopLevel(why);
    throw MissingReference(why);
}

// Copies `original` into the running scene: structure first, then every field, so references
// inside the copy can point anywhere in it. Life-cycle calls wait for the whole copy. `what`
// names the template in errors.
GameObject& copyHierarchy(const GameObject& original, Transform* parent, const std::string& what) {
    requireRoomFor(original, parent, what);
    Scene& scene = World::current().scene();
    thread_local CopyTables shared;
    CopyTables own;
    CopyTables& tables = shared.inUse ? own : shared;
    tables.inUse = true;
    tables.remap.clear();
    tables.components.clear();
    GameObject* root = nullptr;
    {
        Scene::Construction building(scene);
        root = &copyStructure(scene, original, parent, tables);
        if (!parent) {
            // A root copy keeps the original's world pose.
            root->transform().setPosition(original.transform().position());
            root->transform().setRotation(original.transform().rotation());
            root->transform().setLocalScale(original.transform().lossyScale());
        }
        tables.remap.seal();
        for (const ComponentPair& p : tables.components) {
            const void* from = p.type->fromComponent(const_cast<Component*>(p.original));
            void* to = p.type->fromComponent(p.copy);
            for (const FieldInfo& f : p.type->fields) f.copy(from, to, tables.remap);
        }
    }
    tables.inUse = false;
    scene.activate(*root);
    return *root;
}

}  // namespace

GameObject& instantiate(const Prefab& prefab, Transform* parent) {
    // The loader compiles every prefab it hands out; a broken file never leaves it.
    if (!prefab.compiled || !prefab.compiled->root())
        throw MissingReference("prefab " + prefab.assetPath() + " was not compiled by the loader");
    return copyHierarchy(*prefab.compiled->root(), parent, prefab.assetPath());
}

GameObject& instantiate(const GameObject& original, Transform* parent) {
    return copyHierarchy(original, parent, original.path());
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
