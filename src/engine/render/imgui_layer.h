#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "engine/render/ui_painter.h"

struct ImFont;
struct ImGuiContext;

namespace engine {

class Window;

// Dear ImGui on a window through its SDL2 and OpenGL3 backends, with DejaVu Sans loaded. The
// screen UI paints into the background draw list, so debug windows stay on top of it.
class ImGuiLayer {
  public:
    static constexpr const char* kRegularFontPath =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFontPath =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    // Glyphs are rasterised this large and scaled down when drawn smaller: UI text is big.
    static constexpr float kFontRasterSize = 48.0f;
    static constexpr float kDebugFontSize = 16.0f;

    static std::unique_ptr<ImGuiLayer> create(Window& window, std::string* error = nullptr);
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    // Starts an ImGui frame. A non-zero `displaySize` overrides the window's size, for drawing
    // into an offscreen target of another size.
    void beginFrame(glm::vec2 displaySize = {0.0f, 0.0f});
    // Renders the frame's draw lists into the bound framebuffer.
    void endFrame();

    // Valid between beginFrame and endFrame.
    UiPainter painter() const;

    ImFont* regularFont() const { return regular_; }
    ImFont* boldFont() const { return bold_; }
    // False when DejaVu Sans was not found and ImGui's built-in font stands in.
    bool hasUiFont() const { return hasUiFont_; }

    // Whether ImGui wants the pointer or keyboard this frame (a debug window is under it).
    bool wantsPointer() const;
    bool wantsKeyboard() const;

  private:
    explicit ImGuiLayer(Window& window) : window_(window) {}

    Window& window_;
    ImGuiContext* context_ = nullptr;
    ImFont* regular_ = nullptr;
    ImFont* bold_ = nullptr;
    bool hasUiFont_ = false;
    bool platformReady_ = false;
    bool rendererReady_ = false;
    bool inFrame_ = false;
};

}  // namespace engine
