#pragma once

#include <cstdint>

#include "engine/core/component.h"

namespace engine {
class Camera;
}

namespace game {

// Keeps world-space labels and bars turned toward the main camera, after everything has moved.
// A label turns only when it, an object above it or the camera moved since it last turned: most
// labels of a level stand still most of the time.
class LookCam : public engine::Component {
  public:
    // Fields are described where they are registered, in look_cam.cpp.
    bool inUI = false;

    void lateUpdate() override;

  private:
    // What the last turn was worked out from; pose versions are never 0.
    const engine::Camera* turnedFor_ = nullptr;
    std::uint32_t ownPose_ = 0, cameraPose_ = 0;
    bool turnedInUI_ = false;
};

}  // namespace game
