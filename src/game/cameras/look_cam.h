#pragma once

#include "engine/core/component.h"

namespace game {

// Keeps world-space labels and bars turned toward the main camera, after everything has moved.
class LookCam : public engine::Component {
  public:
    // Fields are described where they are registered, in look_cam.cpp.
    bool inUI = false;

    void lateUpdate() override;
};

}  // namespace game
