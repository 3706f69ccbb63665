#include "engine/editor/scene_edit_log.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/io/canonical_layout.h"
#include "engine/io/json_reader.h"
#include "engine/platform/file_writer.h"
#include "engine/reflect/codec.h"
#include "engine/reflect/type_registry.h"

namespace engine {

namespace {

using nlohmann::json;

// Where a live object is set in the scene file: its own entry, or the prefab instance it belongs
// to and its path inside the instance ("" for the instance's root).
struct FilePlace {
    json* entry = nullptr;
    json* instance = nullptr;
    std::string pathInPrefab;
};

class PlaceFinder {
  public:
    PlaceFinder(json& document, std::filesystem::path dataDir)
        : document_(document), dataDir_(std::move(dataDir)) {}

    // Null place with `error` when the object was not loaded from the file (spawned while
    // playing) or cannot be named in it.
    FilePlace find(GameObject& object, std::string& error) {
        std::vector<GameObject*> chain;
        for (Transform* t = &object.transform(); t; t = t->parent())
            chain.insert(chain.begin(), &t->gameObject());
        json* entries = document_.contains("objects") ? &document_["objects"] : nullptr;
        std::vector<Transform*> siblings;
        for (GameObject* root : object.scene().roots()) siblings.push_back(&root->transform());
        for (std::size_t i = 0; i < chain.size(); ++i) {
            json* entry = entries ? nthNamed(*entries, *chain[i], siblings) : nullptr;
            if (!entry) {
                error = object.indexedPath() + " was not loaded from the scene file";
                return {};
            }
            if (entry->contains("prefab")) return insideInstance(*entry, chain, i + 1, error);
            if (i + 1 == chain.size()) return {entry, nullptr, ""};
            entries = entry->contains("children") ? &(*entry)["children"] : nullptr;
            siblings = chain[i]->transform().children();
        }
        return {};
    }

  private:
    // The entry of `live` among `entries`: as many same-named entries before it as it has
    // same-named live siblings before it. Objects spawned later come after the file's own.
    json* nthNamed(json& entries, const GameObject& live, const std::vector<Transform*>& siblings) {
        std::size_t before = 0;
        for (const Transform* t : siblings) {
            const GameObject& s = t->gameObject();
            if (&s == &live) break;
            if (!s.isDestroyPending() && s.name == live.name) ++before;
        }
        if (!entries.is_array()) return nullptr;
        for (json& e : entries)
            if (e.is_object() && nameOf(e) == live.name && before-- == 0) return &e;
        return nullptr;
    }

    std::string nameOf(const json& entry) {
        if (entry.contains("name") && entry["name"].is_string())
            return entry["name"].get<std::string>();
        if (!entry.contains("prefab") || !entry["prefab"].is_string()) return "GameObject";
        // An instance without a name of its own has its template's.
        std::vector<std::string> problems;
        const auto prefab =
            JsonReader::readFile(dataDir_ / entry["prefab"].get<std::string>(), problems);
        if (!prefab || !prefab->contains("root")) return "";
        const json& root = (*prefab)["root"];
        return root.contains("name") && root["name"].is_string() ? root["name"].get<std::string>()
                                                                 : "GameObject";
    }

    // Overrides name an object inside an instance by its path of names, which must lead to it
    // alone.
    static FilePlace insideInstance(json& instance, const std::vector<GameObject*>& chain,
                                    std::size_t first, std::string& error) {
        std::string path;
        for (std::size_t i = first; i < chain.size(); ++i) {
            const Transform* parent = chain[i]->transform().parent();
            const auto& siblings = parent->children();
            const auto sameName =
                std::count_if(siblings.begin(), siblings.end(),
                              [&](Transform* s) { return s->gameObject().name == chain[i]->name; });
            if (sameName > 1) {
                error = chain.back()->indexedPath() +
                        ": overrides cannot tell same-named objects of a prefab apart";
                return {};
            }
            path += (path.empty() ? "" : "/") + chain[i]->name;
        }
        return {nullptr, &instance, path};
    }

    json& document_;
    std::filesystem::path dataDir_;
};

const TypeInfo* typeOf(const Component& c) {
    return TypeRegistry::instance().findByType(typeid(c));
}

// Which of the object's components of its type `c` is: files list them in the same order.
std::size_t rankAmongItsType(const Component& c, const TypeInfo& type) {
    std::size_t rank = 0;
    for (const auto& other : c.gameObject().components()) {
        if (other.get() == &c) break;
        if (!other->life().destroyed && typeOf(*other) == &type) ++rank;
    }
    return rank;
}

json* componentEntry(json& entry, const std::string& typeName, std::size_t rank) {
    if (!entry.contains("components") || !entry["components"].is_array()) return nullptr;
    for (json& c : entry["components"])
        if (c.is_object() && c.value("type", json()) == typeName && rank-- == 0) return &c;
    return nullptr;
}

json transformPart(const Transform& t, const std::string& part) {
    const WriteContext w;
    if (part == "rotation") return Codec<glm::quat>::write(t.localRotation(), w);
    return Codec<glm::vec3>::write(part == "scale" ? t.localScale() : t.localPosition(), w);
}

}  // namespace

void SceneEditLog::remember(Edit edit) {
    const auto same = std::find_if(edits_.begin(), edits_.end(), [&](const Edit& e) {
        return e.kind == edit.kind && e.object == edit.object && e.component == edit.component &&
               e.name == edit.name;
    });
    if (same == edits_.end()) edits_.push_back(std::move(edit));
}

void SceneEditLog::fieldChanged(Component& component, const std::string& field) {
    remember(
        {Kind::Field, Ref<GameObject>(component.gameObject()), Ref<Component>(component), field});
}

void SceneEditLog::transformChanged(GameObject& object, const std::string& part) {
    remember({Kind::Transform, Ref<GameObject>(object), nullptr, part});
}

void SceneEditLog::activeChanged(GameObject& object) {
    remember({Kind::Active, Ref<GameObject>(object), nullptr, "active"});
}

bool SceneEditLog::save(const std::filesystem::path& sceneFile,
                        const std::filesystem::path& dataDir, std::string& error) {
    std::vector<std::string> problems;
    std::optional<json> document = JsonReader::readFile(sceneFile, problems);
    if (!document) {
        error = sceneFile.string() + ": " + (problems.empty() ? "unreadable" : problems.front());
        return false;
    }
    PlaceFinder finder(*document, dataDir);
    for (const Edit& edit : edits_) {
        GameObject* object = edit.object.get();
        // Gone since (destroyed, or the scene reloaded): nothing of it is left to save.
        if (!object || (edit.kind == Kind::Field && !edit.component)) continue;
        const FilePlace place = finder.find(*object, error);
        if (!place.entry && !place.instance) return false;
        if (edit.kind == Kind::Field) {
            Component& component = *edit.component.get();
            const TypeInfo* type = typeOf(component);
            const FieldInfo* field = type ? type->field(edit.name) : nullptr;
            if (!field || !type->fromComponent) {
                error = object->indexedPath() + ": no field " + edit.name + " to save";
                return false;
            }
            const json value = field->write(type->fromComponent(&component), WriteContext{});
            const std::size_t rank = rankAmongItsType(component, *type);
            if (place.instance) {
                // An override reaches the first component of its type on the object.
                if (rank > 0) {
                    error = object->indexedPath() + ": overrides reach only the first " +
                            type->name + " of an object";
                    return false;
                }
                const std::string key =
                    place.pathInPrefab.empty() ? type->name : place.pathInPrefab + ":" + type->name;
                (*place.instance)["overrides"][key][edit.name] = value;
            } else if (json* entry = componentEntry(*place.entry, type->name, rank)) {
                (*entry)["fields"][edit.name] = value;
            } else {
                error = object->indexedPath() + ": its " + type->name +
                        " was added while playing and is not in the scene file";
                return false;
            }
            continue;
        }
        // The object's own transform and active flag live on its entry (an instance's on the
        // instance); overrides hold component fields only.
        json* entry =
            place.instance ? (place.pathInPrefab.empty() ? place.instance : nullptr) : place.entry;
        if (!entry) {
            error = object->indexedPath() + ": the " + edit.name +
                    " of an object inside a prefab instance cannot be saved in the scene";
            return false;
        }
        if (edit.kind == Kind::Active)
            (*entry)["active"] = object->activeSelf();
        else
            (*entry)["transform"][edit.name] = transformPart(object->transform(), edit.name);
    }
    if (!FileWriter::replace(sceneFile, canonicalLayout(*document), error)) return false;
    edits_.clear();
    return true;
}

}  // namespace engine
