#include "engine/render/debug_box.h"

#include <imgui.h>

#include <vector>

namespace engine {

DebugBox::DebugBox(const std::string& title, glm::vec2 position, glm::vec2 size) {
    ImGui::SetNextWindowPos(ImVec2(position.x, position.y), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(size.x, size.y), ImGuiCond_Always);
    visible_ = ImGui::Begin(title.c_str(), nullptr,
                            ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                ImGuiWindowFlags_NoSavedSettings);
}

DebugBox::~DebugBox() {
    // ImGui wants End() whatever Begin() returned.
    ImGui::End();
}

void debugTextField(const std::string& id, const std::string& text) {
    // InputText takes a mutable buffer even when read-only.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    const std::string label = "##" + id;
    ImGui::SetNextItemWidth(-1.0f);
    ImGui::InputText(label.c_str(), buffer.data(), buffer.size(), ImGuiInputTextFlags_ReadOnly);
}

}  // namespace engine
