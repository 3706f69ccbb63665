#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string_view>

struct ImDrawList;
struct ImFont;

namespace engine {

enum class TextAlign { Left, Center, Right };

// 2-D drawing of the screen UI into an ImGui draw list. Coordinates are window pixels with the
// origin at the top left; colours are RGBA 0..1.
class UiPainter {
  public:
    UiPainter(ImDrawList* list, ImFont* regular, ImFont* bold);

    void fillRect(glm::vec2 min, glm::vec2 max, glm::vec4 color, float rounding = 0.0f);
    void strokeRect(glm::vec2 min, glm::vec2 max, glm::vec4 color, float thickness = 1.0f,
                    float rounding = 0.0f);
    // An image drawn as a coloured shape. `fill` below 1 keeps only that part from the left, the
    // way a horizontal fill image shows a health bar.
    void image(glm::vec2 min, glm::vec2 max, glm::vec4 color, float fill = 1.0f,
               float rounding = 0.0f);
    void circle(glm::vec2 center, float radius, glm::vec4 color, bool filled = true,
                float thickness = 1.0f);

    // Text whose top edge is at `anchor.y`; `anchor.x` is its left end, middle or right end
    // depending on `align`.
    void text(glm::vec2 anchor, float size, glm::vec4 color, std::string_view text,
              TextAlign align = TextAlign::Left, bool bold = false);
    // Text centred vertically in a rectangle and aligned horizontally inside it.
    void textInRect(glm::vec2 min, glm::vec2 max, float size, glm::vec4 color,
                    std::string_view text, TextAlign align = TextAlign::Center, bool bold = false);
    glm::vec2 measureText(float size, std::string_view text, bool bold = false) const;

    void pushClip(glm::vec2 min, glm::vec2 max);
    void popClip();

    ImDrawList* drawList() const { return list_; }

  private:
    ImFont* font(bool bold) const;

    ImDrawList* list_;
    ImFont* regular_;
    ImFont* bold_;
};

}  // namespace engine
