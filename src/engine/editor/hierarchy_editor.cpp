/*
 * Draws the scene inspector: a tree of objects, then the selected object's transform and its
 * components' fields as ImGui widgets. A field travels as JSON: drawComponent writes it out,
 * editValue picks a widget by the value's kind and alters the JSON, and edit puts it back into the
 * live component through writeField. Field, transform and active-state changes are noted in
 * edits_, which save writes out once setSceneFile has named a file. The window's last rectangle is
 * kept so that covers can tell whether a point lies on it.
 */
#include "engine/editor/hierarchy_editor.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/reflect/type_registry.h"

namespace engine {

namespace {

using nlohmann::json;

// Links to objects and assets are resolved by the scene loader, which the inspector does not
// have at hand: such values are shown, never written back.
bool holdsLinks(const json& v) {
    if (v.is_object()) {
        // One such key at any depth marks the whole value, since the recursion visits nested
        // objects and arrays: {"target": {"ref": 5}} counts as holding a link.
        if (v.contains("ref") || v.contains("asset") || v.contains("$id")) return true;
        return std::any_of(v.begin(), v.end(), [](const json& e) { return holdsLinks(e); });
    }
    if (v.is_array())
        return std::any_of(v.begin(), v.end(), [](const json& e) { return holdsLinks(e); });
    return false;
}

// The field's description and its default, as a tooltip.
void showFieldHelp(const TypeInfo& type, const FieldInfo& field) {
    // A field without a description gets no tooltip, not even for its default.
    if (field.description.empty()) return;
    const json& defaults = type.defaults();
    if (defaults.contains(field.name))
        ImGui::SetTooltip("%s\ndefault: %s", field.description.c_str(),
                          defaults[field.name].dump().c_str());
    else
        ImGui::SetTooltip("%s", field.description.c_str());
}

// Three to four items is read as a colour with optional alpha; a list fixed at four items is not,
// and gets plain number drags in editValue.
bool isColourSchema(const json& schema) {
    return schema.is_object() && schema.value("minItems", 0) == 3 &&
           schema.value("maxItems", 0) == 4;
}

// True for an empty array as well, so the caller checks the size too.
bool allNumbers(const json& v) {
    return v.is_array() &&
           std::all_of(v.begin(), v.end(), [](const json& e) { return e.is_number(); });
}

// The result refers into the schema passed in, or to a static empty object, so it must not be used
// after that schema is gone.
const json& itemSchema(const json& schema) {
    static const json kNone = json::object();
    if (schema.is_object() && schema.contains("items")) return schema["items"];
    return kNone;
}

void showReadOnly(const char* label, const json& value) {
    std::string text = value.dump();
    // The cut text is 120 bytes again: 117 of the dump and three dots.
    if (text.size() > 120) text = text.substr(0, 117) + "...";
    ImGui::TextDisabled("%s: %s", label, text.c_str());
}

}  // namespace

// Returns true only in a frame where the user changed something, with the new content already in
// value. The order of the tests matters: short number lists are taken before general arrays, and
// links before anything that would open a tree of widgets.
bool HierarchyEditor::editValue(const char* label, json& value, const json& schema) {
    if (value.is_boolean()) {
        bool b = value.get<bool>();
        if (!ImGui::Checkbox(label, &b)) return false;
        value = b;
        return true;
    }
    // Whole numbers in a float field come back from JSON as integers: the schema knows better.
    const bool integerField =
        schema.is_object() && schema.value("type", std::string()) == "integer";
    const bool floatField = schema.is_object() && schema.value("type", std::string()) == "number";
    if (value.is_number_integer() && !floatField) {
        const long long wide = value.get<long long>();
        // DragInt works on an int, so 5000000000 appears as 2147483647; the stored number stays as
        // it was unless the user drags.
        int i = static_cast<int>(std::clamp<long long>(wide, INT_MIN, INT_MAX));
        if (!ImGui::DragInt(label, &i, 0.25f)) return false;
        // A drag below zero stops at 0 for unsigned values and fields with a minimum of 0; other
        // limits are judged later, in writeField.
        if ((value.is_number_unsigned() || (integerField && schema.value("minimum", -1) == 0)) &&
            i < 0)
            i = 0;
        value = i;
        return true;
    }
    // A fractional number in an integer field skips this branch and ends as read-only text at the
    // bottom.
    if (value.is_number() && !integerField) {
        float f = value.get<float>();
        // Equal bounds of 0 and 0 tell ImGui not to clamp the drag.
        if (!ImGui::DragFloat(label, &f, 0.05f, 0.0f, 0.0f, "%.3f")) return false;
        value = f;
        return true;
    }
    if (value.is_string()) {
        const std::string current = value.get<std::string>();
        if (schema.is_object() && schema.contains("enum") && schema["enum"].is_array()) {
            bool changed = false;
            if (ImGui::BeginCombo(label, current.c_str())) {
                for (const json& member : schema["enum"]) {
                    const std::string name = member.get<std::string>();
                    // Picking the entry already in force is no change, so it causes no write and
                    // no recorded edit.
                    if (ImGui::Selectable(name.c_str(), name == current) && name != current) {
                        value = name;
                        changed = true;
                    }
                }
                ImGui::EndCombo();
            }
            return changed;
        }
        std::array<char, 512> buffer{};
        // The buffer starts zeroed and the copy stops one byte short, which keeps a terminator at
        // the end whatever the length.
        std::strncpy(buffer.data(), current.c_str(), buffer.size() - 1);
        if (!ImGui::InputText(label, buffer.data(), buffer.size())) return false;
        value = std::string(buffer.data());
        return true;
    }
    // Lists of one number, or of more than four, go on to the tree below, with a row for each
    // element.
    if (allNumbers(value) && value.size() >= 2 && value.size() <= 4) {
        // The last slot starts at 1 so that a colour stored without alpha opens as opaque.
        float f[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i < value.size(); ++i) f[i] = value[i].get<float>();
        bool changed = false;
        if (isColourSchema(schema)) {
            changed = ImGui::ColorEdit4(label, f,
                                        ImGuiColorEditFlags_Float | ImGuiColorEditFlags_AlphaBar);
            // Grows the list before the copy loop, so the alpha is stored too: once edited, a
            // colour of three numbers becomes one of four.
            if (changed && value.size() == 3) value.push_back(1.0f);
        } else if (value.size() == 2) {
            changed = ImGui::DragFloat2(label, f, 0.05f);
        } else if (value.size() == 3) {
            changed = ImGui::DragFloat3(label, f, 0.05f);
        } else {
            changed = ImGui::DragFloat4(label, f, 0.05f);
        }
        if (!changed) return false;
        for (std::size_t i = 0; i < value.size(); ++i) value[i] = f[i];
        return true;
    }
    // Must stand before the array and object branches, which would otherwise offer widgets for the
    // link's parts.
    if (holdsLinks(value) || value.is_null()) {
        showReadOnly(label, value);
        return false;
    }
    if (value.is_array()) {
        bool changed = false;
        // The label alone is the node's identity, so the node stays open when the count in its
        // text changes.
        if (ImGui::TreeNode(label, "%s [%zu]", label, value.size())) {
            for (std::size_t i = 0; i < value.size(); ++i) {
                ImGui::PushID(static_cast<int>(i));
                // The |= evaluates the call whatever changed holds, so the remaining rows are
                // still drawn after one was edited. Edits land directly in the element, as
                // value[i] is a reference.
                changed |= editValue(std::to_string(i).c_str(), value[i], itemSchema(schema));
                ImGui::PopID();
            }
            ImGui::TreePop();
        }
        return changed;
    }
    if (value.is_object()) {
        bool changed = false;
        if (ImGui::TreeNode(label)) {
            for (auto& [key, member] : value.items()) {
                ImGui::PushID(key.c_str());
                // Members get an empty schema, so the JSON kind alone picks the widget: a member
                // holding 2 gets an integer drag, one holding 2.5 a float drag.
                changed |= editValue(key.c_str(), member, json::object());
                ImGui::PopID();
            }
            ImGui::TreePop();
        }
        return changed;
    }
    showReadOnly(label, value);
    return false;
}

bool HierarchyEditor::writeField(Component& component, const std::string& field, const json& value,
                                 std::string* error) {
    // typeid on the reference gives the object's actual class, so the fields of the derived type
    // are found.
    const TypeInfo* type = TypeRegistry::instance().findByType(typeid(component));
    const FieldInfo* info = type != nullptr ? type->field(field) : nullptr;
    // A non-null info implies a non-null type, which is why type can be followed here without its
    // own test.
    if (info == nullptr || !type->fromComponent) {
        if (error != nullptr) *error = "no field " + field;
        return false;
    }
    // The range is tested before the read, so a value outside it leaves the component untouched.
    if (const std::string outside = info->rangeProblem(value); !outside.empty()) {
        if (error != nullptr) *error = field + ": " + outside;
        return false;
    }
    std::vector<std::string> errors;
    ReadContext context("inspector", errors);
    info->read(type->fromComponent(&component), value, context);
    // The reader reports through the context into errors; only the first message is passed on.
    if (!errors.empty()) {
        if (error != nullptr) *error = errors.front();
        return false;
    }
    return true;
}

HierarchyEditor::Placement HierarchyEditor::firstPlacement(glm::vec2 windowSize) {
    // A window 1280 wide gives a width of 380 at x = 890; one 300 wide gives 270 at x = 20,
    // keeping the same 10 pixel margin on the right.
    const float width = std::min(380.0f, windowSize.x * 0.9f);
    return {{windowSize.x - width - 10.0f, 10.0f}, {width, windowSize.y * 0.8f}};
}

bool HierarchyEditor::covers(glm::vec2 point, glm::vec2 windowSize) const {
    // Before the first draw the default place stands in. The left and top edges count as inside,
    // the right and bottom ones do not.
    const Placement p = drawn_ ? *drawn_ : firstPlacement(windowSize);
    return point.x >= p.position.x && point.y >= p.position.y &&
           point.x < p.position.x + p.size.x && point.y < p.position.y + p.size.y;
}

void HierarchyEditor::setSceneFile(std::filesystem::path file, std::filesystem::path dataDir) {
    sceneFile_ = std::move(file);
    dataDir_ = std::move(dataDir);
}

bool HierarchyEditor::edit(Component& component, const std::string& field, const json& value,
                           std::string* error) {
    // A refused value returns here, so only writes that succeeded are recorded for saving.
    if (!writeField(component, field, value, error)) return false;
    edits_.fieldChanged(component, field);
    return true;
}

bool HierarchyEditor::save(std::string& error) {
    if (sceneFile_.empty()) {
        error = "the scene did not come from a file";
        return false;
    }
    return edits_.save(sceneFile_, dataDir_, error);
}

void HierarchyEditor::drawSaveButton() {
    if (sceneFile_.empty()) return;
    // The button is greyed out while there is nothing to save; EndDisabled must follow on every
    // path to balance this call.
    ImGui::BeginDisabled(edits_.empty());
    if (ImGui::Button("Save to file")) {
        std::string error;
        // The message is kept in a member because the button reports true for one frame only; it
        // stays until the next press.
        saveMessage_ =
            save(error) ? "Saved " + sceneFile_.filename().string() : "Not saved: " + error;
    }
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::TextDisabled("%zu edit(s) to save", edits_.size());
    if (!saveMessage_.empty()) ImGui::TextWrapped("%s", saveMessage_.c_str());
}

void HierarchyEditor::draw(Scene& scene, float windowWidth, float windowHeight) {
    const Placement first = firstPlacement({windowWidth, windowHeight});
    // FirstUseEver applies the default place only when ImGui has no remembered one, so a window
    // the user moved stays where it was put.
    ImGui::SetNextWindowPos(ImVec2(first.position.x, first.position.y), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(first.size.x, first.size.y), ImGuiCond_FirstUseEver);
    const bool open = ImGui::Begin("HierarchyEditor");
    // A folded window is its title bar only: that is all it covers.
    drawn_ = Placement{{ImGui::GetWindowPos().x, ImGui::GetWindowPos().y},
                       {ImGui::GetWindowSize().x, ImGui::GetWindowSize().y}};
    // ImGui wants End after Begin whatever Begin returned, so the early exit calls it too; the
    // same goes for EndChild below.
    if (!open) {
        ImGui::End();
        return;
    }
    ImGui::Text("%s (build index %d)", scene.name().c_str(), scene.buildIndex());
    drawSaveButton();
    if (ImGui::BeginChild("hierarchy", ImVec2(0, ImGui::GetContentRegionAvail().y * 0.4f), true)) {
        for (GameObject* root : scene.roots()) {
            // Roots already marked for destruction are left out, though the scene still lists
            // them.
            if (!root->isDestroyPending()) drawTree(*root);
        }
    }
    ImGui::EndChild();
    if (ImGui::BeginChild("selection", ImVec2(0, 0), true)) {
        if (GameObject* object = selected_.get()) {
            drawSelected(*object);
        } else {
            ImGui::TextDisabled("Select an object above.");
        }
    }
    ImGui::EndChild();
    ImGui::End();
}

void HierarchyEditor::drawTree(GameObject& object) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    const auto& children = object.transform().children();
    if (children.empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected_.get() == &object) flags |= ImGuiTreeNodeFlags_Selected;
    const bool dim = !object.activeInHierarchy();
    if (dim) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyle().Colors[ImGuiCol_TextDisabled]);
    // The object's address is its identity in the tree, so siblings with equal names fold
    // separately.
    const bool open = ImGui::TreeNodeEx(&object, flags, "%s", object.name.c_str());
    if (dim) ImGui::PopStyleColor();
    // A click on the arrow only folds or unfolds the node; it does not change the selection.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) select(&object);
    if (open) {
        // A copy: a field edited below may reparent or destroy objects.
        const std::vector<Transform*> list = children;
        for (Transform* child : list) drawTree(child->gameObject());
        ImGui::TreePop();
    }
}

void HierarchyEditor::drawSelected(GameObject& object) {
    bool active = object.activeSelf();
    // The ## prefix hides the label and leaves it as an identity only.
    if (ImGui::Checkbox("##active", &active)) {
        object.setActive(active);
        edits_.activeChanged(object);
    }
    ImGui::SameLine();
    ImGui::TextUnformatted(object.path().c_str());
    ImGui::Text("tag %s  layer %d", object.tag.c_str(), object.layer);

    Transform& t = object.transform();
    if (ImGui::CollapsingHeader("Transform", ImGuiTreeNodeFlags_DefaultOpen)) {
        // The widgets edit these copies, and each is written back only when its own drag changed,
        // so moving an object records no rotation or scale.
        glm::vec3 p = t.localPosition(), e = t.localEulerAngles(), s = t.localScale();
        if (ImGui::DragFloat3("position", &p.x, 0.05f)) {
            t.setLocalPosition(p);
            edits_.transformChanged(object, "position");
        }
        if (ImGui::DragFloat3("rotation", &e.x, 0.5f)) {
            t.setLocalEulerAngles(e);
            edits_.transformChanged(object, "rotation");
        }
        if (ImGui::DragFloat3("scale", &s.x, 0.01f)) {
            t.setLocalScale(s);
            edits_.transformChanged(object, "scale");
        }
    }
    int index = 0;
    for (const auto& component : object.components()) {
        // The transform has its own section above. The index counts only the components drawn, and
        // serves to keep two of the same type apart for ImGui.
        if (component.get() == &t || component->life().destroyed) continue;
        drawComponent(*component, index++);
    }
    // The message stays until another field edit replaces or clears it, whichever object is
    // selected by then.
    if (!lastError_.empty())
        ImGui::TextColored(ImVec4(1.0f, 0.4f, 0.4f, 1.0f), "%s", lastError_.c_str());
}

void HierarchyEditor::drawComponent(Component& component, int index) {
    const TypeInfo* type = TypeRegistry::instance().findByType(typeid(component));
    // A type without registration still shows its own name and the enabled box, but no fields.
    const std::string name = type != nullptr ? type->name : component.typeName();
    ImGui::PushID(index);
    bool enabled = component.enabled();
    if (ImGui::Checkbox("##enabled", &enabled)) component.setEnabled(enabled);
    ImGui::SameLine();
    // The header is tested first so that it is drawn even when there are no fields to list under
    // it.
    if (ImGui::CollapsingHeader(name.c_str(), ImGuiTreeNodeFlags_DefaultOpen) && type != nullptr &&
        type->fromComponent) {
        const void* self = type->fromComponent(&component);
        const WriteContext paths;
        for (const FieldInfo& field : type->fields) {
            // Read from the live component each frame, so a value refused for its range springs
            // back on the next one, and changes made by the game show up too.
            json value = field.write(self, paths);
            const bool links = holdsLinks(value);
            ImGui::PushID(field.name.c_str());
            const json schema = field.schema ? field.schema() : json::object();
            // One group, so hovering any part of the field shows what it does.
            ImGui::BeginGroup();
            if (links) {
                showReadOnly(field.name.c_str(), value);
            } else if (editValue(field.name.c_str(), value, schema)) {
                std::string error;
                lastError_ =
                    edit(component, field.name, value, &error) ? "" : field.name + ": " + error;
            }
            ImGui::EndGroup();
            // Asks about the item just finished, which is the group, so it must come straight
            // after EndGroup.
            if (ImGui::IsItemHovered()) showFieldHelp(*type, field);
            ImGui::PopID();
        }
    }
    ImGui::PopID();
}

}  // namespace engine
