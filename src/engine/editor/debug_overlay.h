#pragma once

#include <chrono>
#include <glm/vec2.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/editor/hierarchy_editor.h"
#include "engine/platform/input_event.h"
#include "engine/render/render_frame.h"

namespace engine {

class GameView;
class Keyboard;
class Scene;

// The developer overlay over the running game. The components' immediate-mode panels (onGUI, e.g.
// the state machine's "State:" box) draw whenever their own switches say so. F1 shows a box with
// the frame time and the renderer's draw calls, and the gizmos components draw in onDrawGizmos
// (the game view draws them with the scene); with it off no gizmo code runs. F2 opens the
// inspector.
//
// A frame with the overlay:
//     overlay.beginFrame(scene, view);
//     view.drawFrame(scene, [&](UiPainter& p) { ui.paint(scene, p, size); overlay.draw(scene, view,
//     size); });
class DebugOverlay {
  public:
    // F1 and F2 presses; true when the event was one of them.
    bool handle(const InputEvent& event);
    // The same for runs without a window: F1 and F2 pressed this frame in the keyboard state
    // (an input script) toggle the overlay and the inspector.
    void followKeyboard(const Keyboard& keys);
    // Whether a pointer event belongs to the inspector rather than the game. A press on the
    // inspector's window is the inspector's until it lifts, one anywhere else the game's, even
    // when it is dragged over the window, so a drag on the joystick beside the open inspector
    // steers as it would with the inspector shut.
    bool takesPointer(const InputEvent& event, glm::vec2 windowSize);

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
    // Pointers whose press landed on the inspector.
    std::set<int> inspectorPointers_;
    std::vector<std::string> problems_;
};

}  // namespace engine
