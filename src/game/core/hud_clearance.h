#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class HudBand;

// Keeps a station's labels readable when they would rise under the HUD: while the station shows
// below the scene's HudBand and the top of `labels` would be drawn under it, they move down the
// screen together until that top is just below the band, and go back to their places as soon as
// the view leaves them room.
class HudClearance : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Transform>> labels;
    // Metres above the highest label's place that must stay clear too: its own text and bar.
    float margin = 0.4f;

    void start() override;
    // After the camera has followed the player, so the labels are placed for the frame's view.
    void lateUpdate() override;

  private:
    engine::Ref<HudBand> band_;
    std::vector<glm::vec3> homes_;
};

}  // namespace game
