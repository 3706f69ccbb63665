#include "game/cameras/camera_movement.h"

#include <stdexcept>

#include "engine/core/mathf.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/reflect/type_builder.h"
#include "engine/tween/tween.h"
#include "game/core/game_manager.h"
#include "game/player/player_controller.h"
#include "game/resources/game_settings_data.h"

namespace game {

namespace {
constexpr float kReturnSeconds = 0.5f;

void withPlayer(void (PlayerController::*step)()) {
    GameManager* gm = GameManager::Instance();
    if (PlayerController* player = gm ? gm->playerController.get() : nullptr) (player->*step)();
}
}  // namespace

void CameraMovement::start() { originalOffset = offset; }

void CameraMovement::lateUpdate() {
    if (tutorialMode || !target) return;
    const glm::vec3 followed = target->position();
    if (!sabitTakip) {
        follow(followed + offset);
        return;
    }
    posX = followed.x;
    if (posX >= sabitTakipSinir)
        posX = sabitTakipSinir;
    else if (posX <= -sabitTakipSinir)
        posX = -sabitTakipSinir;
    follow({posX + offset.x, followed.y + offset.y, followed.z + offset.z});
}

void CameraMovement::follow(const glm::vec3& goal) {
    const float dt = engine::Time::deltaTime();
    transform().setPosition(engine::Mathf::smoothDamp(
        transform().position(), goal, refVelocity, followSpeed * dt, engine::Mathf::kInfinity, dt));
}

void CameraMovement::showTarget(engine::GameObject& showObject, float waitTime) {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->gameSettings)
        throw engine::MissingReference(gameObject().path() + ": the show needs the game settings");
    const GameSettingsData& settings = *gm->gameSettings;
    const float zoom = settings.tutorialCamYOffset;
    // The zoom lowers the camera and brings it nearer along z at once: a diagonal move toward
    // the shown object. The height ignores the object's own.
    const glm::vec3 shown = showObject.transform().position();
    const glm::vec3 view(shown.x, offset.y - zoom, shown.z + offset.z + zoom);
    engine::Tween::move(gameObject(), view, settings.tutorialCamFocusSpeed)
        .setEase(engine::EaseType::easeInOutCubic)
        .setOnStart([this] { playerReset(); })
        .setOnComplete([this, waitTime] {
            engine::Tween::delayedCall(gameObject(), waitTime, [this] { showTargetGetBack(); });
        });
}

void CameraMovement::showTargetAt(const std::string& showObjectPath, float waitTime) {
    engine::GameObject* showObject = gameObject().scene().find(showObjectPath);
    if (!showObject) throw std::invalid_argument("no object at " + showObjectPath + " to show");
    showTarget(*showObject, waitTime);
}

void CameraMovement::playerReset() {
    tutorialMode = enabled();
    originalPosition = transform().position();
    withPlayer(&PlayerController::stopPlayerMove);
}

void CameraMovement::showTargetGetBack() {
    engine::Tween::move(gameObject(), originalPosition, kReturnSeconds)
        .setEase(engine::EaseType::easeInOutCubic)
        .setOnComplete([this] { playerGetBack(); });
}

void CameraMovement::playerGetBack() {
    withPlayer(&PlayerController::startPlayerMove);
    tutorialMode = false;
}

struct CameraMovementFields {
    static void describe(engine::TypeBuilder<CameraMovement>& t) {
        t.base<engine::Component>()
            .field("tutorialMode", &CameraMovement::tutorialMode)
            .field("sabitTakip", &CameraMovement::sabitTakip)
            .field("sabitTakipSinir", &CameraMovement::sabitTakipSinir)
            .field("followSpeed", &CameraMovement::followSpeed)
            .field("offset", &CameraMovement::offset)
            .field("refVelocity", &CameraMovement::refVelocity)
            .field("target", &CameraMovement::target)
            .field("posX", &CameraMovement::posX)
            .field("originalPosition", &CameraMovement::originalPosition)
            .field("originalOffset", &CameraMovement::originalOffset)
            .field("originalSpeed", &CameraMovement::originalSpeed);
        t.method<&CameraMovement::showTargetAt>("showTarget");
    }
};

namespace {
const engine::TypeRegistration<CameraMovement> reg("CameraMovement",
                                                   [](engine::TypeBuilder<CameraMovement>& t) {
                                                       CameraMovementFields::describe(t);
                                                   });
}  // namespace

}  // namespace game
