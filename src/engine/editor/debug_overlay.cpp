/*
 * Runs the developer overlay: frame stats, gizmo collection, reload problems and the inspector
 * window. Two switches, flipped by key events in handle or by polled keys in followKeyboard,
 * decide what appears. Each frame, beginFrame collects gizmos before the view draws, and draw then
 * lays the panels on top. takesPointer settles at the press who owns a pointer until it lifts.
 */
#include "engine/editor/debug_overlay.h"

#include <imgui.h>

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/platform/keyboard.h"
#include "engine/render/debug_box.h"
#include "engine/render/game_view.h"
#include "engine/render/gizmos.h"

namespace engine {

bool DebugOverlay::handle(const InputEvent& event) {
    // Repeats and releases flip nothing, so holding a key toggles once, yet they still count as
    // the overlay's for F1 and F2.
    if (event.type != InputEvent::Type::KeyDown || event.repeat)
        return event.key == "F1" || event.key == "F2";
    if (event.key == "F1") {
        enabled_ = !enabled_;
        return true;
    }
    if (event.key == "F2") {
        inspectorOpen_ = !inspectorOpen_;
        return true;
    }
    return false;
}

void DebugOverlay::followKeyboard(const Keyboard& keys) {
    if (keys.getKeyDown("F1")) enabled_ = !enabled_;
    if (keys.getKeyDown("F2")) inspectorOpen_ = !inspectorOpen_;
}

bool DebugOverlay::takesPointer(const InputEvent& event, glm::vec2 windowSize) {
    using Type = InputEvent::Type;
    switch (event.type) {
        case Type::PointerDown:
            if (inspectorOpen_ && inspector_.covers({event.x, event.y}, windowSize)) {
                inspectorPointers_.insert(event.pointerId);
                return true;
            }
            // Drops an id left over from a press whose release never arrived, so this drag goes to
            // the game.
            inspectorPointers_.erase(event.pointerId);
            return false;
        case Type::PointerMove:
            return inspectorPointers_.count(event.pointerId) > 0;
        case Type::PointerUp:
            // The erase count both ends the ownership and tells whether there was one.
            return inspectorPointers_.erase(event.pointerId) > 0;
        default:
            return false;
    }
}

void DebugOverlay::beginFrame(Scene& scene, GameView& view) {
    view.setShowGizmos(collectGizmos(scene));
}

bool DebugOverlay::collectGizmos(Scene& scene) {
    if (!enabled_) {
        // Nothing collected lingers for when the overlay comes back.
        Gizmos::clear();
        gizmoCount_ = 0;
        return false;
    }
    Gizmos::beginCollect();
    scene.runGizmos();
    Gizmos::endCollect();
    gizmoCount_ = static_cast<int>(Gizmos::shapes().size());
    return gizmoCount_ > 0;
}

void DebugOverlay::draw(Scene& scene, GameView& view, glm::vec2 windowSize) {
    draw(scene, view.stats(), windowSize);
}

void DebugOverlay::draw(Scene& scene, const FrameStats& stats, glm::vec2 windowSize) {
    const auto now = std::chrono::steady_clock::now();
    // A zero time point marks the first draw, which has no earlier one to measure from.
    if (lastDraw_ != std::chrono::steady_clock::time_point{}) {
        const double ms = std::chrono::duration<double, std::milli>(now - lastDraw_).count();
        // The first sample is taken whole; later ones weigh a tenth. From 16 ms, a single 36 ms
        // frame moves the figure to 14.4 + 3.6 = 18 ms.
        frameMs_ = frameMs_ == 0.0 ? ms : frameMs_ * 0.9 + ms * 0.1;
    }
    lastDraw_ = now;

    // Components' own panels answer to their own switches (a state machine's DebugGui), so they
    // draw whether or not F1 has the frame stats and gizmos up.
    scene.runGUI();
    if (enabled_) drawStats(stats, windowSize);
    if (inspectorOpen_) inspector_.draw(scene, windowSize.x, windowSize.y);
    if (!problems_.empty()) drawProblems(windowSize);
}

void DebugOverlay::drawProblems(glm::vec2 windowSize) {
    // Each problem adds 18 pixels up to 40% of the window: three ask for 114, and in a window 600
    // high the box stops growing at 240, reached with ten.
    const glm::vec2 size{windowSize.x - 20.0f,
                         std::min(windowSize.y * 0.4f, 60.0f + 18.0f * problems_.size())};
    DebugBox box("Reload failed: still playing the previous version", {10.0f, 10.0f}, size);
    if (!box.visible()) return;
    for (const std::string& p : problems_) {
        ImGui::PushTextWrapPos(0.0f);
        // Passed as an argument, not as the format, so a percent sign in a message prints as it
        // is.
        ImGui::TextColored(ImVec4(1.0f, 0.45f, 0.4f, 1.0f), "%s", p.c_str());
        ImGui::PopTextWrapPos();
    }
}

void DebugOverlay::drawStats(const FrameStats& stats, glm::vec2 windowSize) {
    const glm::vec2 size{200.0f, 130.0f};
    DebugBox box("Frame", {windowSize.x - size.x - 10.0f, windowSize.y - size.y - 10.0f}, size);
    if (!box.visible()) return;
    // 20 ms reads as 50 fps; until two draws have been timed the rate is 0 rather than a division
    // by zero.
    const double fps = frameMs_ > 0.0 ? 1000.0 / frameMs_ : 0.0;
    ImGui::Text("%.2f ms  (%.0f fps)", frameMs_, fps);
    ImGui::Text("render CPU %.2f ms", stats.cpuMs);
    ImGui::Text("draw calls %d", stats.drawCalls);
    ImGui::Text("instances %d  culled %d", stats.instances, stats.culled);
    ImGui::Text("gizmos %d", gizmoCount_);
}

}  // namespace engine
