#pragma once

#include <filesystem>
#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/editor/scene_edit_log.h"

namespace engine {

class Component;
class GameObject;
class Scene;

// The live inspector (ImGui): the running scene's hierarchy as a tree, and every component of
// the selected object with its reflected fields. A field is read through the type registry into
// JSON each frame, shown with an editor for its JSON kind, and written back through the registry
// when the editor changes it, so what can be set in a scene file can be set here. References and
// asset links are shown but not edited. Given the scene's file, the edits can be saved into it.
class HierarchyEditor {
  public:
    // Draws the inspector window; call inside an ImGui frame.
    void draw(Scene& scene, float windowWidth, float windowHeight);

    // Whether `point` (window pixels) lies on the inspector's window: where it was last drawn,
    // or where it first opens in a window of `windowSize`.
    bool covers(glm::vec2 point, glm::vec2 windowSize) const;

    void select(GameObject* object) { selected_.reset(object); }
    GameObject* selected() const { return selected_.get(); }

    // Shows one reflected value and returns true with `value` changed when the user edited it.
    // `schema` is the value's JSON Schema (enums become combos, colours colour pickers).
    static bool editValue(const char* label, nlohmann::json& value, const nlohmann::json& schema);
    // The file the running scene came from (and the data folder its prefabs are in): the window
    // then offers to save the edits into it.
    void setSceneFile(std::filesystem::path file, std::filesystem::path dataDir);
    // Sets a field as the window's editors do and remembers it for save(); false (and `error`)
    // when the value is refused.
    bool edit(Component& component, const std::string& field, const nlohmann::json& value,
              std::string* error);
    SceneEditLog& edits() { return edits_; }
    // Writes the edits into the scene file; false with why, and the file then as it was.
    bool save(std::string& error);

    // Writes an edited field back into a component; false (and `error`) when the value is refused.
    static bool writeField(Component& component, const std::string& field,
                           const nlohmann::json& value, std::string* error);

  private:
    void drawSaveButton();
    void drawTree(GameObject& object);
    void drawSelected(GameObject& object);
    void drawComponent(Component& component, int index);

    struct Placement {
        glm::vec2 position{0.f};
        glm::vec2 size{0.f};
    };
    static Placement firstPlacement(glm::vec2 windowSize);

    Ref<GameObject> selected_;
    // As ImGui last laid the window out (moved, resized or folded by the user).
    std::optional<Placement> drawn_;
    std::string lastError_;
    SceneEditLog edits_;
    std::filesystem::path sceneFile_;
    std::filesystem::path dataDir_;
    std::string saveMessage_;
};

}  // namespace engine
