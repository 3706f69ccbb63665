#include "game/cameras/camera_focus.h"

#include "engine/core/world.h"
#include "game/cameras/camera_movement.h"
#include "game/core/game_context.h"

namespace game {

bool CameraFocus::Cam::keepWaiting() { return clock->time < waitTime; }

CameraFocus::Cam CameraFocus::cameraFocus(engine::GameObject& showObject, float waitTime) {
    Cam cam;
    cam.clock = &showObject.world().clock();
    cam.waitTime = cam.clock->time + waitTime;
    // A level without a game camera still reveals its stations, only without the show.
    if (CameraMovement* camera = GameContext::camera(showObject.scene()))
        camera->showTarget(showObject, waitTime);
    return cam;
}

}  // namespace game
