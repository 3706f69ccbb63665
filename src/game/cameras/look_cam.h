#pragma once

#include "engine/core/component.h"

namespace game {

// Keeps world-space labels and bars turned toward the main camera, after everything has moved.
class LookCam : public engine::Component {
  public:
    // Turn only in the vertical plane through the camera's line of sight along z, so a label
    // stays level and square to the screen's x axis however far the camera is to its side.
    bool inUI = false;

    void lateUpdate() override;
};

}  // namespace game
