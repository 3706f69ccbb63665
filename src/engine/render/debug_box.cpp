#include "engine/render/debug_box.h"

#include <imgui.h>

#include <vector>

namespace engine {

namespace {

// With the debug font (16 px) these make the title bar 20 px high and start the content 10 px in
// from the left, right under it, the way a box and a field laid out by hand in pixels expect:
// a 200 x 50 box at (x, y) puts its first one-line field at (x + 10, y + 20), 180 x 20.
constexpr float kInset = 10.0f;
constexpr float kFramePaddingY = 2.0f;

}  // namespace

DebugBox::DebugBox(const std::string& title, glm::vec2 position, glm::vec2 size) {
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(kInset, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(4.0f, kFramePaddingY));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(8.0f, kFramePaddingY * 2.0f));
    ImGui::SetNextWindowPos(ImVec2(position.x, position.y), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(size.x, size.y), ImGuiCond_Always);
    visible_ = ImGui::Begin(
        title.c_str(), nullptr,
        ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
}

DebugBox::~DebugBox() {
    // ImGui wants End() whatever Begin() returned.
    ImGui::End();
    ImGui::PopStyleVar(3);
}

void debugTextField(const std::string& id, const std::string& text) {
    // InputText takes a mutable buffer even when read-only.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    const std::string label = "##" + id;
    // Up to the right inset, the same as the left one.
    ImGui::SetNextItemWidth(-FLT_MIN);
    ImGui::InputText(label.c_str(), buffer.data(), buffer.size(), ImGuiInputTextFlags_ReadOnly);
}

}  // namespace engine
