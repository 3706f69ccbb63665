#include "engine/io/instantiate.h"

#include <stdexcept>
#include <string>

#include "engine/core/world.h"
#include "engine/io/hierarchy_copy.h"
#include "engine/io/object_builder.h"
#include "engine/io/prefab_template.h"
#include "engine/io/spawn_budget.h"

namespace engine {

namespace {

// The tables of one copy. Kept between spawns so a warm spawn does not grow them; a copy started
// while another is being made (a field setter that spawns) gets its own.
struct CopyTables {
    HierarchyCopy copy;
    bool inUse = false;
};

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
    const HierarchyExtent extent = extentOf(original);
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
    GameObject* root = nullptr;
    {
        Scene::Construction building(scene);
        root = &tables.copy.copyStructure(scene, original, parent);
        SpawnBudget::of(*scene.world()).made(&original, *root);
        if (!parent) {
            // A root copy keeps the original's world pose.
            root->transform().setPosition(original.transform().position());
            root->transform().setRotation(original.transform().rotation());
            root->transform().setLocalScale(original.transform().lossyScale());
        }
        tables.copy.copyAllFields();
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
