#include "game/cameras/camera_focus.h"

#include "engine/core/time.h"
#include "game/cameras/camera_movement.h"
#include "game/core/game_manager.h"

namespace game {

bool CameraFocus::Cam::keepWaiting() { return engine::Time::time() < waitTime; }

CameraFocus::Cam CameraFocus::cameraFocus(engine::GameObject& showObject, float waitTime) {
    Cam cam;
    cam.waitTime = engine::Time::time() + waitTime;
    // A level without a game camera still reveals its stations, only without the show.
    GameManager* gm = GameManager::Instance();
    if (CameraMovement* camera = gm ? gm->cameraMovement.get() : nullptr)
        camera->showTarget(showObject, waitTime);
    return cam;
}

}  // namespace game
