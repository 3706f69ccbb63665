/*
 * Turns shapes and text into commands on one ImGui draw list, so a later call paints over an
 * earlier one where they overlap. Points and colours are converted to ImGui's types just before
 * each command is added. Text is measured first and then shifted from its anchor; textInRect only
 * works out an anchor and leaves the horizontal shift to text. Clip rectangles live on the list's
 * own stack, so each pushClip needs a matching popClip.
 */
#include "engine/render/ui_painter.h"

#include <imgui.h>

#include <algorithm>

namespace engine {

namespace {

ImU32 toImColor(glm::vec4 c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.x, c.y, c.z, c.w)); }
ImVec2 toIm(glm::vec2 v) { return ImVec2(v.x, v.y); }

}  // namespace

// Without a bold font, bold text is drawn in the regular one. Both can still be null, which is why
// the text methods test the font they get.
UiPainter::UiPainter(ImDrawList* list, ImFont* regular, ImFont* bold)
    : list_(list), regular_(regular), bold_(bold != nullptr ? bold : regular) {}

ImFont* UiPainter::font(bool bold) const { return bold ? bold_ : regular_; }

void UiPainter::fillRect(glm::vec2 min, glm::vec2 max, glm::vec4 color, float rounding) {
    list_->AddRectFilled(toIm(min), toIm(max), toImColor(color), rounding);
}

void UiPainter::strokeRect(glm::vec2 min, glm::vec2 max, glm::vec4 color, float thickness,
                           float rounding) {
    list_->AddRect(toIm(min), toIm(max), toImColor(color), rounding, 0, thickness);
}

void UiPainter::image(glm::vec2 min, glm::vec2 max, glm::vec4 color, float fill, float rounding) {
    fill = std::clamp(fill, 0.0f, 1.0f);
    if (fill <= 0.0f) return;
    if (fill >= 1.0f) {
        fillRect(min, max, color, rounding);
        return;
    }
    // Clipping the whole shape (rather than drawing a shorter one) keeps the rounded left end
    // and cuts the right end straight, as a filling bar should look.
    const float edge = min.x + (max.x - min.x) * fill;
    // With min.x 100, max.x 300 and fill 0.25 the edge lies at 150. The last argument intersects
    // this clip with the current one, so a bar in a clipped panel stays inside the panel.
    list_->PushClipRect(toIm(min), ImVec2(edge, max.y), true);
    fillRect(min, max, color, rounding);
    list_->PopClipRect();
}

void UiPainter::circle(glm::vec2 center, float radius, glm::vec4 color, bool filled,
                       float thickness) {
    if (filled) {
        // A segment count of 0 lets ImGui choose one from the radius.
        list_->AddCircleFilled(toIm(center), radius, toImColor(color), 0);
    } else {
        list_->AddCircle(toIm(center), radius, toImColor(color), 0, thickness);
    }
}

glm::vec2 UiPainter::measureText(float size, std::string_view text, bool bold) const {
    ImFont* f = font(bold);
    if (f == nullptr || text.empty()) return {0.0f, 0.0f};
    // The huge width limit and zero wrap width keep lines from being cut or wrapped. The end
    // pointer is needed because a string_view need not be null-terminated.
    const ImVec2 s = f->CalcTextSizeA(size, 1e9f, 0.0f, text.data(), text.data() + text.size());
    return {s.x, s.y};
}

void UiPainter::text(glm::vec2 anchor, float size, glm::vec4 color, std::string_view text,
                     TextAlign align, bool bold) {
    ImFont* f = font(bold);
    if (f == nullptr || text.empty()) return;
    const glm::vec2 extent = measureText(size, text, bold);
    glm::vec2 pos = anchor;
    // An anchor at x 200 with text 80 wide starts at 160 when centred and at 120 when
    // right-aligned.
    if (align == TextAlign::Center) pos.x -= extent.x * 0.5f;
    if (align == TextAlign::Right) pos.x -= extent.x;
    list_->AddText(f, size, toIm(pos), toImColor(color), text.data(), text.data() + text.size());
}

void UiPainter::textInRect(glm::vec2 min, glm::vec2 max, float size, glm::vec4 color,
                           std::string_view text, TextAlign align, bool bold) {
    const glm::vec2 extent = measureText(size, text, bold);
    // For a rectangle from y 10 to 50 and text 20 high, the top is (10 + 50 - 20) / 2 = 20,
    // leaving 10 above and below.
    glm::vec2 anchor{min.x, (min.y + max.y - extent.y) * 0.5f};
    if (align == TextAlign::Center) anchor.x = (min.x + max.x) * 0.5f;
    if (align == TextAlign::Right) anchor.x = max.x;
    this->text(anchor, size, color, text, align, bold);
}

void UiPainter::pushClip(glm::vec2 min, glm::vec2 max) {
    list_->PushClipRect(toIm(min), toIm(max), true);
}

void UiPainter::popClip() { list_->PopClipRect(); }

}  // namespace engine
