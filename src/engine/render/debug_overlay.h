#pragma once

#include <chrono>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/platform/input_event.h"
#include "engine/render/hierarchy_editor.h"
#include "engine/render/render_frame.h"

namespace engine {

class GameView;
class Scene;

// The developer overlay over the running game. F1 shows the debug layer: the components'
// immediate-mode panels (onGUI, e.g. the state machine's "State:" box), a box with the frame time
// and the renderer's draw calls, and the gizmos components draw in onDrawGizmos (the game view
// draws them with the scene). F2 opens the inspector. With both off none of this runs, so gizmo
// and GUI code costs nothing in play.
//
// A frame with the overlay:
//     overlay.beginFrame(scene, view);
//     view.drawFrame(scene, [&](UiPainter& p) { ui.paint(scene, p, size); overlay.draw(scene, view,
//     size); });
class DebugOverlay {
  public:
    // F1 and F2 presses; true when the event was one of them.
    bool handle(const InputEvent& event);

    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    bool inspectorOpen() const { return inspectorOpen_; }
    void setInspectorOpen(bool open) { inspectorOpen_ = open; }

    // Before GameView::drawFrame: collects this frame's gizmos and tells the view whether to
    // draw them.
    void beginFrame(Scene& scene, GameView& view);
    // The collection alone: runs the components' onDrawGizmos while the overlay is on and says
    // whether there is anything to show.
    bool collectGizmos(Scene& scene);

    // Inside GameView's overlay callback, after the screen UI (an ImGui frame is open).
    void draw(Scene& scene, GameView& view, glm::vec2 windowSize);
    // The same with the stats of the frame's scene render given directly.
    void draw(Scene& scene, const FrameStats& stats, glm::vec2 windowSize);

    // Problems of a file that failed to reload, shown over the game (with or without F1) until
    // cleared; the game keeps running the version it had.
    void setProblems(std::vector<std::string> problems) { problems_ = std::move(problems); }
    const std::vector<std::string>& problems() const { return problems_; }

    // Gizmo shapes of the last collection, for the stats box.
    int gizmoCount() const { return gizmoCount_; }
    HierarchyEditor& inspector() { return inspector_; }

  private:
    void drawStats(const FrameStats& stats, glm::vec2 windowSize);
    void drawProblems(glm::vec2 windowSize);

    bool enabled_ = false;
    bool inspectorOpen_ = false;
    int gizmoCount_ = 0;
    std::chrono::steady_clock::time_point lastDraw_{};
    // Smoothed, so the number can be read.
    double frameMs_ = 0.0;
    HierarchyEditor inspector_;
    std::vector<std::string> problems_;
};

}  // namespace engine
