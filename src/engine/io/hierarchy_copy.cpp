/*
 * Copies a tree of objects in two passes. copyStructure creates the objects and components and
 * records which copy belongs to which original; copyAllFields then copies the field values, with
 * map available to redirect references. The passes must run in this order, because a field may
 * refer to an object that is copied later in the tree.
 */
#include "engine/io/hierarchy_copy.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/reflect/type_registry.h"

namespace engine {

namespace {

bool byOriginal(const std::pair<const Object*, Object*>& a,
                const std::pair<const Object*, Object*>& b) {
    return a.first < b.first;
}

}  // namespace

// A leaf gives height 1 and 1 object; a root with two leaves gives height 2 and 3 objects.
HierarchyExtent extentOf(const GameObject& root) {
    HierarchyExtent e;
    for (const Transform* child : root.transform().children()) {
        const HierarchyExtent c = extentOf(child->gameObject());
        e.height = std::max(e.height, c.height);
        e.objects += c.objects;
    }
    return {e.height + 1, e.objects + 1};
}

GameObject& HierarchyCopy::copyStructure(Scene& scene, const GameObject& original,
                                         Transform* parent) {
    pairs_.clear();
    components_.clear();
    GameObject& root = copyObject(scene, original, parent);
    // map searches by halves, so the pairs must be sorted by original address before it is used.
    std::sort(pairs_.begin(), pairs_.end(), byOriginal);
    return root;
}

GameObject& HierarchyCopy::copyObject(Scene& scene, const GameObject& src, Transform* parent) {
    GameObject& dst = scene.createObject(src.name, parent);
    dst.tag = src.tag;
    dst.layer = src.layer;
    dst.setActive(src.activeSelf());
    dst.transform().setLocalPosition(src.transform().localPosition());
    dst.transform().setLocalRotation(src.transform().localRotation());
    dst.transform().setLocalScale(src.transform().localScale());
    pairs_.emplace_back(&src, &dst);
    // The transform gets its own pair because the component loop skips it: createObject has
    // already made the copy's transform, and its values are set by hand above.
    pairs_.emplace_back(&src.transform(), &dst.transform());
    for (auto& c : src.components()) {
        if (c.get() == &src.transform() || c->life().destroyed) continue;
        const TypeInfo* type = TypeRegistry::instance().findByType(typeid(*c));
        if (!type || !type->createComponent) continue;  // unregistered helpers are not copied
        Component& copy = dst.attach(type->createComponent());
        copy.setEnabled(c->enabled());
        pairs_.emplace_back(c.get(), &copy);
        // Holds just what copyAllFields needs; the values wait until every pair is known.
        components_.push_back({c.get(), &copy, type});
    }
    for (Transform* child : src.transform().children())
        if (!child->gameObject().isDestroyPending())
            copyObject(scene, child->gameObject(), &dst.transform());
    return dst;
}

void HierarchyCopy::copyAllFields() const {
    for (const ComponentPair& p : components_) {
        const void* from = p.type->fromComponent(const_cast<Component*>(p.original));
        void* to = p.type->fromComponent(p.copy);
        for (const FieldInfo& f : p.type->fields) f.copy(from, to, *this);
    }
}

// A reference to something without a pair, such as an object outside the copied tree, comes back
// unchanged, and so does null. The key's second half is only filler, as byOriginal compares the
// first.
Object* HierarchyCopy::map(Object* original) const {
    const Pair key{original, nullptr};
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key, byOriginal);
    return it != pairs_.end() && it->first == original ? it->second : original;
}

}  // namespace engine
