#pragma once

#include <glm/gtc/quaternion.hpp>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/scene.h"
#include "engine/io/hierarchy_copy.h"
#include "engine/io/scene_read_context.h"
#include "engine/reflect/context.h"

namespace engine {

class AssetCache;
class PrefabTemplate;
struct FieldInfo;
struct TypeInfo;

// Builds object hierarchies from scene or prefab JSON in two passes: every object and component
// first, then every field, so references may point anywhere in the file.
class ObjectBuilder {
  public:
    // Deeper hierarchies are refused, in files and when spawning, so that everything walking a
    // hierarchy may recurse and a template that keeps building itself into its own copy stops.
    static constexpr int kMaxDepth = 256;
    // Levels of objects from the root down to `parent` (0 for none).
    static int depthOf(const Transform* parent);
    // Reads one field; a value of a shape no codec foresaw is reported at its pointer instead of
    // escaping as a library exception.
    static void readField(const FieldInfo& field, void* self, const json& value, ReadContext& c);

    // A component built, with where its file describes it.
    struct BuiltComponent {
        Component* component;
        std::string file;
        std::string pointer;
    };
    // A field a file set, in the order the files set them.
    struct WrittenField {
        Component* component;
        const TypeInfo* type;
        const FieldInfo* field;
    };
    // A rotation as a file wrote it. A transform keeps rotations normalised, and normalising
    // again may move the last bit, so a copy sets what the file said rather than what the
    // original keeps.
    struct WrittenRotation {
        Transform* transform;
        glm::quat rotation;
    };

    ObjectBuilder(Scene& scene, AssetCache& assets, std::vector<std::string>& errors)
        : scene_(scene), assets_(assets), errors_(errors) {}

    // `pointer` is where `j` sits in `file`; `localRoot` is the prefab root that "./" names (null
    // while building a scene's own objects: the new object becomes its own local root when it is a
    // prefab instance).
    GameObject* build(const json& j, const std::string& file, const std::string& pointer,
                      Transform* parent, GameObject* localRoot);
    // Builds the hierarchy a prefab file describes (its "root").
    GameObject* buildPrefab(const json& root, const std::string& file, Transform* parent);
    void resolveFields();
    // Every required field still empty in what was built, once all fields and overrides are
    // read: "FILE: /pointer/fields/NAME: required reference is empty".
    void collectEmptyRequired(std::vector<std::string>& warnings) const;
    // Every component built whose copies, made as it starts, would never stop making more or
    // would make more in one frame than a file may build (see SpawnChainCheck).
    void checkSpawnChains(std::vector<std::string>& errors) const;
    // What was built and which fields the files set, handed over once fields are resolved.
    std::vector<BuiltComponent> takeBuilt() { return std::move(built_); }
    std::vector<WrittenField> takeWritten() { return std::move(written_); }
    std::vector<WrittenRotation> takeRotations() { return std::move(rotations_); }

  private:
    struct PendingFields {
        Component* component;
        void* self;
        const TypeInfo* type;
        const json* fields;
        std::string file;
        std::string pointer;
        GameObject* localRoot;
    };
    GameObject* buildPrefabInstance(const json& j, const std::string& file,
                                    const std::string& pointer, Transform* parent,
                                    GameObject* localRoot);
    void readHeader(GameObject& o, const json& j, ReadContext& c, bool isInstance);
    // `refRoot` is what "./" names in the overridden values.
    void applyOverrides(GameObject& root, const json& overrides, const std::string& file,
                        const std::string& pointer, GameObject& refRoot);
    // The problems of a placed prefab's own file, once however often it is placed: each
    // placement of a broken prefab would otherwise repeat them, and each prefab placing that one
    // ten times would repeat them tenfold.
    void reportOnce(const std::vector<std::string>& problems);
    // Stands in for an instance whose prefab did not build, under the instance's name.
    void placeUnbuilt(const json& j, const std::string& prefabPath, Transform* parent);
    // Builds an instance by copying its prefab's compiled template instead of reading the prefab
    // file again: the copy gets the objects and components the file made and the fields it set,
    // as reading it would. `path` is the prefab's path as the instance writes it.
    GameObject& copyTemplate(const PrefabTemplate& compiled, const std::string& path,
                             Transform* parent);

    Scene& scene_;
    AssetCache& assets_;
    std::vector<std::string>& errors_;
    std::vector<PendingFields> pending_;
    std::vector<BuiltComponent> built_;
    std::vector<WrittenField> written_;
    std::vector<WrittenRotation> rotations_;
    HierarchyCopy copy_;
    std::vector<std::shared_ptr<void>> keepAlive_;  // prefab JSON referenced by pending fields
    std::unordered_set<const GameObject*> unbuilt_;
    std::unordered_set<std::string> reported_;
    // Building the inside of a prefab file: an instance nested there takes its "./" references
    // from the enclosing prefab's root, as every other reference written in that file does.
    bool insidePrefab_ = false;
};

}  // namespace engine
