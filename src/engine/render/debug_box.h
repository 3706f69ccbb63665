#pragma once

#include <glm/vec2.hpp>
#include <string>

namespace engine {

// A titled ImGui window at a fixed position and size for the debug overlay; ends itself when it
// goes out of scope. Put the widgets inside while `visible()` holds.
class DebugBox {
  public:
    DebugBox(const std::string& title, glm::vec2 position, glm::vec2 size);
    ~DebugBox();
    DebugBox(const DebugBox&) = delete;
    DebugBox& operator=(const DebugBox&) = delete;

    // False while the box is collapsed.
    bool visible() const { return visible_; }

  private:
    bool visible_ = false;
};

// One line of read-only text that can still be selected and copied. `id` keeps several fields
// with the same text apart; it is not shown.
void debugTextField(const std::string& id, const std::string& text);

}  // namespace engine
