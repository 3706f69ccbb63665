#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Component;
class GameObject;

// The inspector's changes to objects that came from the scene file, and their way back into that
// file: each edited field, transform part or active flag is written where the file sets it (in
// the object's own component, or in the overrides of the prefab instance it belongs to), with
// its value as it is when saved. The rest of the file is left as it was, and the whole is written
// in the canonical layout, as fmt writes it.
class SceneEditLog {
  public:
    void fieldChanged(Component& component, const std::string& field);
    // `part` is "position", "rotation" or "scale" (local, as files hold them).
    void transformChanged(GameObject& object, const std::string& part);
    void activeChanged(GameObject& object);

    bool empty() const { return edits_.empty(); }
    std::size_t size() const { return edits_.size(); }

    // Writes the edits into `sceneFile`; prefab templates the scene uses are read from `dataDir`.
    // All or nothing: false with why (an edit the file cannot hold, an unreadable file), and the
    // file then as it was. The edits are forgotten once saved.
    bool save(const std::filesystem::path& sceneFile, const std::filesystem::path& dataDir,
              std::string& error);

  private:
    enum class Kind { Field, Transform, Active };
    struct Edit {
        Kind kind;
        Ref<GameObject> object;
        Ref<Component> component;
        std::string name;  // the field, or the transform part
    };
    void remember(Edit edit);

    std::vector<Edit> edits_;
};

}  // namespace engine
