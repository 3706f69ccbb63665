#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/screen_ui.h"
#include "game/core/label_glide.h"
#include "game/core/label_layout.h"

namespace engine {
class Camera;
}

namespace game {

class HudBand;

// Keeps a station's labels readable: whole on the screen, below the scene's HudBand and off the
// labels of the other stations. Every frame the stations' labels go back to their places and are
// then settled together, in the scene's order, by the least move that gives each room (see
// LabelLayout); a station whose labels are off the screen altogether belongs at its own place.
// The labels glide toward where they were settled (see LabelGlide), on the real clock: how the
// screen reads does not speed up or stop with the game. Only the screen picture changes: the
// labels are the station's own children and nothing reads where they stand.
class HudClearance : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Transform>> labels;

    void start() override;
    // After the camera has followed the player, so the labels are placed for the frame's view.
    // The scene's first clearance lays out every station's labels at once: they make room for
    // one another.
    void lateUpdate() override;
    // Back in place: nothing holds them away from it any more.
    void onDisable() override;

  private:
    void settleAll(const engine::Camera& camera, float seconds);
    void goHome();
    // Where the shown labels draw, in window pixels; false when none of them does.
    bool measure(engine::ScreenUi& ui, glm::vec2 window, engine::Rect& out) const;
    // Moves every label by `pixels` on the screen, each at its own depth so its size stays.
    void shift(glm::vec2 pixels, const engine::Camera& camera, glm::vec2 window);
    // Moves the labels, back at their places, by `pixels` from where they draw there.
    void place(glm::vec2 pixels, const engine::Camera& camera, glm::vec2 window);

    engine::Ref<HudBand> band_;
    std::vector<glm::vec3> homes_;
    glm::vec2 settled_{0.f};  // the layout's move for its labels this frame, in window pixels
    LabelGlide glide_;        // the move shown on the way there
    engine::Rect natural_;    // where its labels draw at their places this frame
    bool measured_ = false;   // whether any of them draws

    // Used by the scene's first clearance only, kept so a frame's layout allocates nothing.
    engine::ScreenUi measurer_;
    LabelLayout layout_;
    std::vector<HudClearance*> stations_;
    std::vector<HudClearance*> shown_;
    std::vector<LabelLayout::Panel> panels_;
};

}  // namespace game
