#include "engine/io/instantiate.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/io/object_builder.h"
#include "engine/io/prefab_template.h"
#include "engine/io/spawn_budget.h"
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

// The levels of objects from a root down to its deepest descendant (1 for a lone object), and
// how many objects it holds.
struct Extent {
    int height = 0;
    std::uint64_t objects = 0;
};

Extent extentOf(const GameObject& root) {
    Extent e;
    for (const Transform* child : root.transform().children()) {
        const Extent c = extentOf(child->gameObject());
        e.height = std::max(e.height, c.height);
        e.objects += c.objects;
    }
    return {e.height + 1, e.objects + 1};
}

// Names a template in errors. Worked out only when one is reported: a spawn names nothing.
struct TemplateName {
    const Prefab* prefab = nullptr;
    const GameObject* object = nullptr;
    std::string text() const { return prefab ? prefab->assetPath() : object->path(); }
};

// A copy may not make the hierarchy deeper than a file may, nor one frame copy more from one
// template than a file may build. Checked before anything is made, so a template whose start
// copies it again stops at the limit instead of building for ever, and no half-made copy is left
// behind. The level is then broken, not just one call: the scene's world is told, so a run stops
// and fails.
void requireRoomFor(Scene& scene, const GameObject& original, const Transform* parent,
                    const TemplateName& what) {
    if (parent && &parent->gameObject().scene() != &scene)
        throw std::logic_error("instantiate: " + what.text() + ": the parent is in another scene");
    const Extent extent = extentOf(original);
    World* world = scene.world();
    if (!world)
        throw std::logic_error("instantiate: " + what.text() + ": the scene runs in no world");
    if (ObjectBuilder::depthOf(parent) + extent.height > ObjectBuilder::kMaxDepth) {
        const std::string why = "instantiate: " + what.text() +
                                ": objects are nested deeper than " +
                                std::to_string(ObjectBuilder::kMaxDepth) + " levels";
        world->stopLevel(why);
        throw MissingReference(why);
    }
    SpawnBudget& budget = SpawnBudget::of(*world);
    if (!budget.charge(&original, extent.objects, world->clock().frameCount))
        budget.refuse(&original, what.text());
}

// Copies `original` into `scene`, whose room was checked: structure first, then every field, so
// references inside the copy can point anywhere in it. Life-cycle calls wait for the whole copy.
// The room for it is checked before, outside any construction, so that switching off a runaway's
// copies reaches their components.
GameObject& copyHierarchy(Scene& scene, const GameObject& original, Transform* parent) {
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
        SpawnBudget::of(*scene.world()).made(&original, *root);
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

// What a template copies, and its name for errors.
const GameObject& originalOf(const Prefab& prefab) {
    // The loader compiles every prefab it hands out; a broken file never leaves it.
    if (!prefab.compiled || !prefab.compiled->root())
        throw MissingReference("prefab " + prefab.assetPath() + " was not compiled by the loader");
    return *prefab.compiled->root();
}

const GameObject& originalOf(const ObjectTemplate& templ, TemplateName& what) {
    if (templ.prefab) {
        what.prefab = templ.prefab.get();
        return originalOf(*templ.prefab);
    }
    if (const GameObject* o = templ.object.get()) {
        what.object = o;
        return *o;
    }
    throw MissingReference("object template is empty");
}

}  // namespace

GameObject& instantiate(Scene& scene, const Prefab& prefab, Transform* parent) {
    const GameObject& original = originalOf(prefab);
    requireRoomFor(scene, original, parent, {.prefab = &prefab});
    return copyHierarchy(scene, original, parent);
}

GameObject& instantiate(Scene& scene, const GameObject& original, Transform* parent) {
    requireRoomFor(scene, original, parent, {.object = &original});
    return copyHierarchy(scene, original, parent);
}

GameObject& instantiate(Scene& scene, const ObjectTemplate& templ, Transform* parent) {
    TemplateName what;
    const GameObject& original = originalOf(templ, what);
    requireRoomFor(scene, original, parent, what);
    return copyHierarchy(scene, original, parent);
}

GameObject& instantiate(Scene& scene, const ObjectTemplate& templ, const glm::vec3& position,
                        const glm::quat& rotation, Transform* parent) {
    TemplateName what;
    const GameObject& original = originalOf(templ, what);
    requireRoomFor(scene, original, parent, what);
    // Pose is set before awake runs, as in the engines designers know.
    GameObject* made = nullptr;
    {
        Scene::Construction building(scene);
        made = &copyHierarchy(scene, original, parent);
    }
    made->transform().setPosition(position);
    made->transform().setRotation(rotation);
    scene.activate(*made);
    return *made;
}

}  // namespace engine
