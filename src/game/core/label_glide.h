#pragma once

#include <glm/vec2.hpp>

namespace game {

// Moves a label panel's shown offset toward the place its layout settled, so a panel that
// trades places with another, or loses its place at the screen's edge, slides there over a
// short time instead of jumping. Critically damped: it never overshoots, and it lands exactly
// on its target, so a panel nothing pushes sits exactly at its own place. A target that only
// drifts (a panel held at the screen's edge or below the HUD while the view moves) is kept to
// as it goes: sliding after it would leave the panel cut by the edge it is held at. Window
// pixels.
class LabelGlide {
  public:
    // One frame of `seconds` toward `target` on a screen `height` pixels high; returns the
    // offset to show. The first step shows the target at once: a panel that was not on show has
    // nowhere to slide from.
    glm::vec2 step(glm::vec2 target, float seconds, float height);
    // Forgets where it was shown.
    void reset();

  private:
    glm::vec2 shown_{0.f};
    glm::vec2 target_{0.f};  // last frame's
    glm::vec2 velocity_{0.f};
    bool placed_ = false;
};

}  // namespace game
