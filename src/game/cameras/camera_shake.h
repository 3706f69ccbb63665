#pragma once

#include "engine/core/component.h"

namespace game {

// Shakes the picture briefly whenever a castle loses a piece. Only the view as drawn shakes, world
// labels with it: the camera's own place, which the game and its followers read, stays put.
class CameraShake : public engine::Component {
  public:
    float amplitude = 0.25f;
    float duration = 0.3f;

    void start() override;
    void lateUpdate() override;
    void onDestroy() override;

  private:
    float left_ = 0.f;
    float phase_ = 0.f;
};

}  // namespace game
