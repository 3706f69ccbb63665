#pragma once

#include <chrono>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/platform/input_event.h"
#include "engine/render/render_frame.h"
#include "engine/render/inspector.h"

namespace engine {

class GameView;
class GizmoRenderer;
class Scene;

// The developer overlay over the running game. F1 shows the debug layer: the components'
// immediate-mode panels (onGUI, e.g. the state machine's "State:" box), a box with the frame time
// and the renderer's draw calls, and the gizmos components draw in onDrawGizmos. F2 opens the
// inspector. With both off nothing of this runs, so gizmo and GUI code costs nothing in play.
class DebugOverlay {
public:
    DebugOverlay();
    ~DebugOverlay();
    DebugOverlay(const DebugOverlay&) = delete;
    DebugOverlay& operator=(const DebugOverlay&) = delete;

    // F1 and F2 presses; true when the event was one of them.
    bool handle(const InputEvent& event);

    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    bool inspectorOpen() const { return inspectorOpen_; }
    void setInspectorOpen(bool open) { inspectorOpen_ = open; }

    // Call inside GameView's overlay callback, after the screen UI: an ImGui frame is open and
    // the frame's target, with the scene's depth, is bound.
    void draw(Scene& scene, GameView& view, glm::vec2 windowSize);
    // The same without a GameView: `stats` of the frame's scene render and the GLSL version of
    // the current context (for the gizmo shaders).
    void draw(Scene& scene, const FrameStats& stats, const std::string& glslVersion, glm::vec2 windowSize);

    // Gizmo shapes and draw calls of the last draw, for the stats box and tests.
    int gizmoCount() const { return gizmoCount_; }
    int gizmoDrawCalls() const { return gizmoDrawCalls_; }
    Inspector& inspector() { return inspector_; }

private:
    void drawGizmos(Scene& scene, const std::string& glslVersion);
    void drawStats(const FrameStats& stats, glm::vec2 windowSize);

    bool enabled_ = false;
    bool inspectorOpen_ = false;
    std::unique_ptr<GizmoRenderer> gizmos_;
    bool gizmosFailed_ = false;
    int gizmoCount_ = 0;
    int gizmoDrawCalls_ = 0;
    std::chrono::steady_clock::time_point lastDraw_{};
    // Smoothed, so the number can be read.
    double frameMs_ = 0.0;
    Inspector inspector_;
};

}  // namespace engine
