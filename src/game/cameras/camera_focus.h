#pragma once

#include "engine/core/game_object.h"
#include "engine/routine/routine.h"

namespace game {

// The stations' way to have the game camera show them when they are revealed.
class CameraFocus {
  public:
    CameraFocus() = delete;

    // Holds while the game clock of the shown object's world is below `waitTime`.
    class Cam : public engine::PolledWait {
      public:
        const engine::Clock* clock = nullptr;
        float waitTime = 0.f;
        bool keepWaiting() override;
    };

    // Starts the game camera's show of `showObject` with a hold of `waitTime` seconds and returns
    // a wait that ends `waitTime` seconds of game clock from now, whether or not the camera is
    // back by then.
    static Cam cameraFocus(engine::GameObject& showObject, float waitTime);
};

}  // namespace game
