/*
 * Turns JSON descriptions of objects and prefab instances into live objects of a scene, in two
 * passes. The first makes objects and attaches components, and only queues their described fields
 * and overrides in pending_; resolveFields then reads that queue, so a reference may name an
 * object described later. A prefab is copied from its compiled template when that fits, or read by
 * a nested builder whose queue is merged into this one. The queue points into the JSON, which must
 * live until resolveFields is done. Problems collect as "file: pointer: message", and building
 * carries on with whatever is still usable.
 */
#include "engine/io/object_builder.h"

#include <filesystem>

#include "engine/io/asset_cache.h"
#include "engine/io/name_suggestion.h"
#include "engine/io/path_index.h"
#include "engine/io/prefab.h"
#include "engine/io/prefab_template.h"
#include "engine/io/registry_names.h"
#include "engine/io/spawn_chain_check.h"
#include "engine/io/validate.h"
#include "engine/reflect/codec.h"
#include "engine/reflect/required_fields.h"
#include "engine/reflect/type_registry.h"

namespace engine {

namespace {

const std::vector<std::string> kTransformKeys = {"position", "rotation", "scale"};

}  // namespace

// Applies only the keys that are present, so on a prefab instance an absent key leaves what the
// prefab gave. Each Scope adds its key to the pointer that errors are reported under, for as long
// as it lives.
void ObjectBuilder::readHeader(GameObject& o, const json& j, ReadContext& c, bool isInstance) {
    static const std::vector<std::string> objectKeys = {
        "name", "tag", "layer", "active", "transform", "components", "children"};
    static const std::vector<std::string> instanceKeys = {
        "prefab", "name", "tag", "layer", "active", "transform", "overrides", "children"};
    // An instance takes "overrides" where a plain object takes "components".
    const auto& allowed = isInstance ? instanceKeys : objectKeys;
    for (auto& [key, value] : j.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            ReadContext::Scope s(c, key);
            c.error("unknown key \"" + key + "\"" + didYouMean(key, allowed));
        }
    }
    if (j.contains("name")) {
        ReadContext::Scope s(c, "name");
        Codec<std::string>::read(o.name, j["name"], c);
        // Override keys name objects by path, where a slash inside a name would look like a step
        // to a child.
        if (o.name.find('/') != std::string::npos) c.error("object names cannot contain \"/\"");
    }
    if (j.contains("tag")) {
        ReadContext::Scope s(c, "tag");
        Codec<std::string>::read(o.tag, j["tag"], c);
    }
    if (j.contains("layer")) {
        ReadContext::Scope s(c, "layer");
        // Read into a local first, so a number out of range is reported without reaching the
        // object: 31 is stored, while 32 leaves the layer as it was.
        int layer = o.layer;
        Codec<int>::read(layer, j["layer"], c);
        if (layer < 0 || layer > 31)
            c.error("layer must be 0..31");
        else
            o.layer = layer;
    }
    if (j.contains("active")) {
        ReadContext::Scope s(c, "active");
        bool active = true;
        Codec<bool>::read(active, j["active"], c);
        o.setActive(active);
    }
    if (j.contains("transform")) {
        ReadContext::Scope s(c, "transform");
        const json& t = j["transform"];
        // Leaving here skips nothing else, because the transform is the last key handled. A key
        // added after it would be missed.
        if (!t.is_object()) return c.error("expected an object");
        for (auto& [key, value] : t.items()) {
            ReadContext::Scope k(c, key);
            if (std::find(kTransformKeys.begin(), kTransformKeys.end(), key) ==
                kTransformKeys.end()) {
                c.error("unknown key \"" + key + "\"" + didYouMean(key, kTransformKeys));
                continue;
            }
            if (key == "position") {
                // Reading starts from the current value, so whatever the codec leaves untouched
                // stays as the object had it. Rotation and scale do the same.
                glm::vec3 p = o.transform().localPosition();
                Codec<glm::vec3>::read(p, value, c);
                o.transform().setLocalPosition(p);
            } else if (key == "rotation") {
                glm::quat r = o.transform().localRotation();
                Codec<glm::quat>::read(r, value, c);
                o.transform().setLocalRotation(r);
                // One transform can be listed twice: an instance's own rotation follows the one
                // copyTemplate recorded for its root, so replaying the list in order ends with the
                // instance's.
                rotations_.push_back({&o.transform(), r});
            } else {
                // Only "scale" is left here, since the check above turned other keys away. A key
                // added to kTransformKeys needs its own branch before this one.
                glm::vec3 sc = o.transform().localScale();
                Codec<glm::vec3>::read(sc, value, c);
                o.transform().setLocalScale(sc);
            }
        }
    }
}

// Turns a JSON exception thrown by a field's reader into an error at the current pointer, so one
// value of the wrong type does not end the build. Other exceptions pass through.
void ObjectBuilder::readField(const FieldInfo& field, void* self, const json& value,
                              ReadContext& c) {
    try {
        field.read(self, value, c);
    } catch (const json::exception& e) {
        // Drops the library's prefix: "[json.exception.type_error.302] type must be string"
        // becomes "type must be string".
        std::string what = e.what();
        if (auto close = what.find("] "); close != std::string::npos) what.erase(0, close + 2);
        c.error("unexpected value: " + what);
    }
}

// Counts the parent and its ancestors, 0 for none. An object made under `parent` therefore sits at
// level depthOf(parent) + 1.
int ObjectBuilder::depthOf(const Transform* parent) {
    int depth = 0;
    for (const Transform* t = parent; t; t = t->parent()) ++depth;
    return depth;
}

// Makes one object and, by recursion, its children. Null means that this description gave no
// usable object; errors in components or children still return it. `localRoot` is the object that
// "./" references start from, and null makes the new object its own.
GameObject* ObjectBuilder::build(const json& j, const std::string& file, const std::string& pointer,
                                 Transform* parent, GameObject* localRoot) {
    if (!j.is_object()) {
        errors_.push_back(file + ": " + pointer + ": expected an object");
        return nullptr;
    }
    // Tested before anything is made, which also bounds the recursion, as each call for a child is
    // one parent deeper. A parent at level kMaxDepth - 1 can still take a child.
    if (depthOf(parent) >= kMaxDepth) {
        errors_.push_back(file + ": " + pointer + ": objects are nested deeper than " +
                          std::to_string(kMaxDepth) + " levels");
        return nullptr;
    }
    // Branches off before an object is created, because the prefab's own root becomes the object.
    if (j.contains("prefab")) return buildPrefabInstance(j, file, pointer, parent, localRoot);

    GameObject& o = scene_.createObject("GameObject", parent);
    if (!localRoot) localRoot = &o;
    SceneReadContext hc(file, errors_, scene_, assets_, localRoot, pointer);
    readHeader(o, j, hc, false);
    if (j.contains("components")) {
        const json& comps = j["components"];
        if (!comps.is_array()) {
            errors_.push_back(file + ": " + pointer + "/components: expected an array");
        } else {
            for (std::size_t i = 0; i < comps.size(); ++i) {
                const std::string cp = pointer + "/components/" + std::to_string(i);
                const json& cj = comps[i];
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                    errors_.push_back(file + ": " + cp +
                                      ": expected {\"type\": name, \"fields\": {...}}");
                    continue;
                }
                // An unknown key is reported, but the component is still made, so problems in its
                // fields surface in the same run.
                for (auto& [key, value] : cj.items())
                    if (key != "type" && key != "fields" && key != "enabled")
                        errors_.push_back(file + ": " + cp + "/" + key + ": unknown key \"" + key +
                                          "\"");
                const std::string typeName = cj["type"].get<std::string>();
                const TypeInfo* type = TypeRegistry::instance().find(typeName);
                if (!type || type->kind != TypeKind::Component) {
                    errors_.push_back(file + ": " + cp + "/type: unknown component type \"" +
                                      typeName + "\"" +
                                      didYouMean(typeName, typeNames(TypeKind::Component)));
                    continue;
                }
                // An object already has its transform, so a "Transform" entry addresses that one
                // and attaches nothing. It is still listed in built_ and may carry fields.
                Component* component = &o.transform();
                if (typeName == "Transform") {
                    built_.push_back({component, file, cp});
                } else if (!type->createComponent) {
                    errors_.push_back(file + ": " + cp + "/type: \"" + typeName +
                                      "\" cannot be created");
                    continue;
                } else {
                    component = &o.attach(type->createComponent());
                    built_.push_back({component, file, cp});
                    if (cj.contains("enabled")) {
                        if (!cj["enabled"].is_boolean())
                            errors_.push_back(file + ": " + cp +
                                              "/enabled: expected true or false");
                        else
                            component->setEnabled(cj["enabled"].get<bool>());
                    }
                }
                // Queued rather than read, since a reference may name an object not made yet. The
                // entry keeps the address of the JSON value, not a copy.
                if (cj.contains("fields")) {
                    if (!cj["fields"].is_object())
                        errors_.push_back(file + ": " + cp + "/fields: expected an object");
                    else
                        pending_.push_back({component, type->fromComponent(component), type,
                                            &cj["fields"], file, cp + "/fields", localRoot});
                }
            }
        }
    }
    if (j.contains("children")) {
        const json& children = j["children"];
        if (!children.is_array()) {
            errors_.push_back(file + ": " + pointer + "/children: expected an array");
        } else {
            // The result is ignored: a child that fails has reported itself, and its siblings are
            // still built.
            for (std::size_t i = 0; i < children.size(); ++i)
                build(children[i], file, pointer + "/children/" + std::to_string(i), &o.transform(),
                      localRoot);
        }
    }
    return &o;
}

// Loads the prefab, makes its objects, then lays the instance's header, overrides and extra
// children on top. That order lets the instance win over the prefab.
GameObject* ObjectBuilder::buildPrefabInstance(const json& j, const std::string& file,
                                               const std::string& pointer, Transform* parent,
                                               GameObject* localRoot) {
    if (!j["prefab"].is_string()) {
        errors_.push_back(file + ": " + pointer + "/prefab: expected a prefab path");
        return nullptr;
    }
    const std::string path = j["prefab"].get<std::string>();
    // Asked before the load, so the error can sit at the instance that closes the circle and show
    // the whole chain.
    if (const std::string cycle = assets_.inclusionCycle(path); !cycle.empty()) {
        errors_.push_back(file + ": " + pointer + "/prefab: the prefab includes itself: " + cycle);
        return nullptr;
    }
    std::string unresolved;  // a path that cannot be in the data folder is reported by the load
    if (const auto* where = assets_.locate(path, unresolved);
        where && !std::filesystem::exists(*where)) {
        errors_.push_back(file + ": " + pointer + "/prefab: prefab \"" + path + "\": no such file" +
                          didYouMean(path, listDataFiles(assets_.dataDir().string())));
        return nullptr;
    }
    std::vector<std::string> loadErrors;
    // The cast gives null for an asset of another kind, which is how an empty error list with no
    // prefab comes to mean "is not a prefab".
    auto prefab = std::dynamic_pointer_cast<Prefab>(assets_.load(path, loadErrors));
    if (!loadErrors.empty() || !prefab) {
        errors_.push_back(file + ": " + pointer + "/prefab: prefab \"" + path + "\" " +
                          (loadErrors.empty() ? "is not a prefab" : "does not load"));
        // The line above is added for each instance, while the prefab's own problems are listed
        // once.
        reportOnce(loadErrors);
        placeUnbuilt(j, path, parent);
        return nullptr;
    }
    GameObject* root = nullptr;
    const PrefabTemplate* compiled = prefab->compiled.get();
    // The template's height counts its root, so under a parent at level kMaxDepth - 2 a height of
    // 2 fits and 3 does not.
    if (compiled && compiled->root() && depthOf(parent) + compiled->height() <= kMaxDepth) {
        root = &copyTemplate(*compiled, path, parent);
    } else {
        // Made in code, or too deep here: the description is read instead, which reports each
        // object past the limit where the file describes it. The instance root is the local root
        // of the prefab's own "./" references.
        keepAlive_.push_back(prefab);
        // A separate list lets reportOnce drop what an earlier instance of the same prefab already
        // reported.
        std::vector<std::string> prefabErrors;
        ObjectBuilder inner(scene_, assets_, prefabErrors);
        root = inner.buildPrefab(prefab->root, path, parent);
        // These entries join the queue before the instance's overrides do, so resolveFields reads
        // the prefab's value first and the override replaces it.
        for (auto& p : inner.pending_) pending_.push_back(p);
        for (auto& b : inner.built_) built_.push_back(b);
        // The entries taken over may point into descriptions of prefabs nested deeper, which would
        // otherwise be released with the inner builder.
        for (auto& k : inner.keepAlive_) keepAlive_.push_back(k);
        unbuilt_.insert(inner.unbuilt_.begin(), inner.unbuilt_.end());
        reportOnce(prefabErrors);
        if (!root) return nullptr;
    }
    // Inside a prefab file, what a nested instance writes refers to that file's root. In a scene,
    // or when the instance is itself the prefab's root, it refers to the instance's root.
    GameObject& refRoot = insidePrefab_ && localRoot ? *localRoot : *root;
    SceneReadContext hc(file, errors_, scene_, assets_, &refRoot, pointer);
    readHeader(*root, j, hc, true);
    // Runs before the extra children are made, so an override can reach the prefab's objects but
    // not those this instance adds.
    if (j.contains("overrides"))
        applyOverrides(*root, j["overrides"], file, pointer + "/overrides", refRoot);
    // Null is passed as their local root, so each added child becomes its own.
    if (j.contains("children")) {
        const json& children = j["children"];
        if (!children.is_array())
            errors_.push_back(file + ": " + pointer + "/children: expected an array");
        else
            for (std::size_t i = 0; i < children.size(); ++i)
                build(children[i], file, pointer + "/children/" + std::to_string(i),
                      &root->transform(), nullptr);
    }
    return root;
}

// Copies a compiled prefab without reading its JSON: the structure, then the fields its
// description wrote, then its rotations. Each is recorded against the copy, as it would be had it
// been read here.
GameObject& ObjectBuilder::copyTemplate(const PrefabTemplate& compiled, const std::string& path,
                                        Transform* parent) {
    // Has to come first, since every map call below looks up the pairs it records.
    GameObject& root = copy_.copyStructure(scene_, *compiled.root(), parent);
    const auto copyOf = [this](Component* original) {
        return static_cast<Component*>(copy_.map(original));
    };
    // Fields that no description wrote are not copied and keep the value the new component started
    // with. Passing copy_ points references within the template at the copy.
    for (const WrittenField& w : compiled.writtenFields()) {
        Component* to = copyOf(w.component);
        w.field->copy(w.type->fromComponent(w.component), w.type->fromComponent(to), copy_);
        written_.push_back({to, w.type, w.field});
    }
    for (const WrittenRotation& r : compiled.writtenRotations()) {
        auto* to = static_cast<Transform*>(copy_.map(r.transform));
        to->setLocalRotation(r.rotation);
        rotations_.push_back({to, r.rotation});
    }
    // An entry without a file belongs to this prefab and takes `path`; one that names a file keeps
    // it, so messages point to where the component is described.
    for (const BuiltComponent& b : compiled.components())
        built_.push_back({copyOf(b.component), b.file.empty() ? path : b.file, b.pointer});
    return root;
}

// Three instances of one broken prefab add its problems once, because insert succeeds only for a
// text not seen before by this builder.
void ObjectBuilder::reportOnce(const std::vector<std::string>& problems) {
    for (const std::string& e : problems)
        if (reported_.insert(e).second) errors_.push_back(e);
}

// Leaves an object where the prefab would have stood and notes it in unbuilt_, which resolveFields
// hands to its read contexts. Without a "name" string it is called after the file:
// "props/crate.json" gives "crate".
void ObjectBuilder::placeUnbuilt(const json& j, const std::string& prefabPath, Transform* parent) {
    const std::string name = j.contains("name") && j["name"].is_string()
                                 ? j["name"].get<std::string>()
                                 : std::filesystem::path(prefabPath).stem().string();
    unbuilt_.insert(&scene_.createObject(name, parent));
}

// Finds the component each key names and queues its fields. A key is "Type" for the root or
// "path/to/child:Type" for an object below it; a bad key is reported and the others go on.
void ObjectBuilder::applyOverrides(GameObject& root, const json& overrides, const std::string& file,
                                   const std::string& pointer, GameObject& refRoot) {
    if (!overrides.is_object()) {
        errors_.push_back(file + ": " + pointer + ": expected an object");
        return;
    }
    for (auto& [key, fields] : overrides.items()) {
        // Escapes the key for a JSON pointer in a single pass, so no escape is escaped again:
        // "Arm/Hand:Light" becomes "Arm~1Hand:Light".
        std::string escaped;
        for (char ch : key)
            escaped += ch == '/'   ? std::string("~1")
                       : ch == '~' ? std::string("~0")
                                   : std::string(1, ch);
        const std::string op = pointer + "/" + escaped;
        // Splits at the last colon, so an object name may hold one: "a:b:Light" means Light on the
        // object "a:b".
        const auto colon = key.rfind(':');
        const std::string objectPath = colon == std::string::npos ? "" : key.substr(0, colon);
        const std::string typeName = colon == std::string::npos ? key : key.substr(colon + 1);
        GameObject* target = &root;
        if (!objectPath.empty()) {
            Transform* t = root.transform().find(objectPath);
            if (!t) {
                errors_.push_back(file + ": " + op + ": the prefab has no object \"" + objectPath +
                                  "\"");
                continue;
            }
            target = &t->gameObject();
        }
        const TypeInfo* type = TypeRegistry::instance().find(typeName);
        if (!type || type->kind != TypeKind::Component) {
            errors_.push_back(file + ": " + op + ": unknown component type \"" + typeName + "\"" +
                              didYouMean(typeName, typeNames(TypeKind::Component)));
            continue;
        }
        Component* comp = codec_detail::findComponent(*target, typeName);
        if (!comp) {
            std::vector<std::string> has;
            for (const auto& c : target->components()) has.push_back(c->typeName());
            errors_.push_back(file + ": " + op + ": object " + target->name + " has no " +
                              typeName + didYouMean(typeName, has));
            continue;
        }
        if (!fields.is_object()) {
            errors_.push_back(file + ": " + op + ": expected an object of fields");
            continue;
        }
        // Taken from the component found rather than from the key, so that the field table and the
        // self pointer agree even if its type is not the one named.
        const TypeInfo* actual = TypeRegistry::instance().findByType(typeid(*comp));
        pending_.push_back(
            {comp, actual->fromComponent(comp), actual, &fields, file, op, &refRoot});
    }
}

// Builds the object under a prefab file's "root" key. The flag stays set afterwards, so use a
// separate builder for scene objects.
GameObject* ObjectBuilder::buildPrefab(const json& root, const std::string& file,
                                       Transform* parent) {
    insidePrefab_ = true;
    return build(root, file, "/root", parent, nullptr);
}

// Call once the whole hierarchy is built. Entries are read in queue order, so where two write the
// same field the later one stands.
void ObjectBuilder::resolveFields() {
    // Every object exists now and none moves while fields are read: one index serves them all.
    const PathIndex index(scene_);
    for (auto& p : pending_) {
        SceneReadContext lc(p.file, errors_, scene_, assets_, p.localRoot, p.pointer);
        lc.setUnbuilt(&unbuilt_);
        lc.setIndex(&index);
        for (auto& [key, value] : p.fields->items()) {
            ReadContext::Scope s(lc, key);
            const FieldInfo* f = p.type->field(key);
            if (!f) {
                lc.error("unknown field \"" + key + "\" of " + p.type->name +
                         didYouMean(key, fieldNames(*p.type)));
                continue;
            }
            readField(*f, p.self, value, lc);
            written_.push_back({p.component, p.type, f});
        }
    }
    // Drops the pointers into the JSON and keeps a second call from reading the same fields again.
    pending_.clear();
}

// Covers components that came from prefabs too, each under its own file and pointer. Problems go
// to the caller's list, not to errors_.
void ObjectBuilder::checkSpawnChains(std::vector<std::string>& errors) const {
    SpawnChainCheck check;
    for (const BuiltComponent& b : built_) check.check(*b.component, b.file, b.pointer, errors);
}

// Meaningful only after resolveFields, as references still waiting in the queue would look empty.
// The pointer names the field even if the file omits it, such as
// "/root/components/0/fields/target".
void ObjectBuilder::collectEmptyRequired(std::vector<std::string>& warnings) const {
    for (const BuiltComponent& b : built_)
        for (const FieldInfo* f : emptyRequiredFields(*b.component))
            warnings.push_back(b.file + ": " + b.pointer + "/fields/" + f->name +
                               ": required reference is empty");
}

}  // namespace engine
