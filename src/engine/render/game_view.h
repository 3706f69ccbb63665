#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/input_event.h"
#include "engine/platform/window.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/imgui_layer.h"
#include "engine/render/render_target.h"
#include "engine/render/scene_render_collector.h"

namespace engine {

class Scene;

// The game on screen: a window, the GL renderer and ImGui, wired in the order a frame needs.
// Every frame is drawn into an offscreen target first and then copied to the window, so a
// screenshot reads exactly what was shown, and a hidden view (screenshots under Xvfb) works the
// same way as a visible one.
class GameView {
  public:
    static std::unique_ptr<GameView> open(const WindowOptions& options,
                                          std::string* error = nullptr);
    ~GameView();

    // Window events since the last call; keeps the cameras' screen size in step with resizes.
    void pollEvents(std::vector<InputEvent>& out);

    // Paints the screen UI (through the painter, in window pixels) and any debug windows
    // (through ImGui calls) inside the frame's ImGui pass.
    using Overlay = std::function<void(UiPainter&)>;
    // Renders the scene through its main camera, then the overlay, then shows the frame.
    void drawFrame(const Scene& scene, const Overlay& overlay = {});

    // The last frame, RGBA8 rows from the top, at the drawable size.
    std::vector<std::uint8_t> capture() const;
    // Writes the last frame as a PNG, or a JPEG for a .jpg/.jpeg name; false with `why`.
    bool saveScreenshot(const std::string& path, std::string& why) const;

    // Draws the shapes Gizmos collected in its last pass (the debug overlay turns this on).
    void setShowGizmos(bool show) { showGizmos_ = show; }
    bool showGizmos() const { return showGizmos_; }

    Window& window() { return *window_; }
    GlRenderer& renderer() { return *renderer_; }
    ImGuiLayer& imgui() { return *imgui_; }
    SceneRenderCollector& collector() { return collector_; }
    const FrameStats& stats() const { return renderer_->stats(); }

  private:
    GameView() = default;
    bool ensureTarget(std::string* error);

    std::unique_ptr<Window> window_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<ImGuiLayer> imgui_;
    std::unique_ptr<RenderTarget> target_;
    SceneRenderCollector collector_;
    RenderFrame frame_;
    bool hidden_ = false;
    bool showGizmos_ = false;
};

}  // namespace engine
