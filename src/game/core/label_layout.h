#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/ui/rect.h"

namespace game {

// Settles label panels on the screen: each whole inside the free area (the window below the
// HUD), none over another. Panels are placed one after another in the order given; each takes
// the nearest place to where it belongs that is free of those placed before it, so the earlier
// ones keep theirs and a panel goes back to its own place as soon as there is room for it.
// Window pixels, y down.
class LabelLayout {
  public:
    struct Panel {
        engine::Rect natural;  // where the panel is drawn at its home
        // In: the move it was given last frame. Out: this frame's move from `natural`.
        glm::vec2 offset{0.f};
    };

    // `gap`: pixels kept between panels and between a panel and the free area's edges.
    void settle(std::vector<Panel>& panels, const engine::Rect& free, float gap);

  private:
    float cost(const Panel& panel, glm::vec2 at) const;
    float overlap(const engine::Rect& r, float gap) const;

    // Reused every frame.
    std::vector<engine::Rect> placed_;
    std::vector<float> xs_, ys_;
};

}  // namespace game
