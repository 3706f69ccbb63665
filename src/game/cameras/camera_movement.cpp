/*
 * Drives the level camera in two modes that must not overlap, since both write the same transform.
 * Normally lateUpdate glides it after the target on a damped spring. A show runs as a chain of
 * tweens and callbacks instead: fly to the object, wait, fly back, then hand control back to the
 * follow and the player. tutorialMode is the switch between them, set when the outward flight
 * starts and cleared when the return flight completes.
 */
#include "game/cameras/camera_movement.h"

#include <stdexcept>

#include "engine/core/mathf.h"
#include "engine/core/scene.h"
#include "engine/reflect/type_builder.h"
#include "engine/tween/tween.h"
#include "game/core/game_context.h"
#include "game/player/player_controller.h"
#include "game/resources/game_settings_data.h"

namespace game {

namespace {
constexpr float kReturnSeconds = 0.5f;

// Runs one step on the scene's player, and does nothing in a scene that has none.
void withPlayer(const engine::Scene& scene, void (PlayerController::*step)()) {
    if (PlayerController* player = GameContext::player(scene)) (player->*step)();
}
}  // namespace

void CameraMovement::start() { originalOffset = offset; }

void CameraMovement::lateUpdate() {
    // While a show runs, following would pull the camera away from the path its tween sets.
    if (tutorialMode || !target) return;
    const glm::vec3 followed = target->position();
    if (!sabitTakip) {
        follow(followed + offset);
        return;
    }
    // Only x is banded, and the offset is added after the clamp. With a limit of 3 and the target
    // at x = 5, posX becomes 3 and the camera aims for 3 + offset.x.
    posX = followed.x;
    if (posX >= sabitTakipSinir)
        posX = sabitTakipSinir;
    else if (posX <= -sabitTakipSinir)
        posX = -sabitTakipSinir;
    follow({posX + offset.x, followed.y + offset.y, followed.z + offset.z});
}

// The smoothing time scales with the frame time: a followSpeed of 10 gives 0.2 s in a 0.02 s frame
// and 0.1 s in a 0.01 s frame. refVelocity carries the spring's speed between frames, so both
// follow modes share it.
void CameraMovement::follow(const glm::vec3& goal) {
    const float dt = clock().deltaTime;
    transform().setPosition(engine::Mathf::smoothDamp(
        transform().position(), goal, refVelocity, followSpeed * dt, engine::Mathf::kInfinity, dt));
}

// Only schedules the show and returns at once. Missing settings throw before any tween exists, so
// the player is not frozen by a show that cannot run.
void CameraMovement::showTarget(engine::GameObject& showObject, float waitTime) {
    const GameSettingsData* found = GameContext::settings(gameObject().scene());
    if (!found)
        throw engine::MissingReference(gameObject().path() + ": the show needs the game settings");
    const GameSettingsData& settings = *found;
    const float zoom = settings.tutorialCamYOffset;
    // The zoom lowers the camera and brings it nearer along z at once: a diagonal move toward
    // the shown object. The height ignores the object's own.
    const glm::vec3 shown = showObject.transform().position();
    // With offset (0, 10, -8), zoom 4 and an object at z = 20, the camera goes to y = 6 and z =
    // 16, which is 4 behind the object instead of 8.
    const glm::vec3 view(shown.x, offset.y - zoom, shown.z + offset.z + zoom);
    engine::Tween::move(gameObject(), view, settings.tutorialCamFocusSpeed)
        .setEase(engine::EaseType::easeInOutCubic)
        .setOnStart([this] { playerReset(); })
        .setOnComplete([this, waitTime] {
            // The hold is counted from arrival, so the whole show lasts the outward flight,
            // waitTime and the return flight together.
            engine::Tween::delayedCall(gameObject(), waitTime, [this] {
                showTargetGetBack();
            }).setOwner(*this);
        })
        .setOwner(*this);
}

void CameraMovement::showTargetAt(const std::string& showObjectPath, float waitTime) {
    engine::GameObject* showObject = gameObject().scene().find(showObjectPath);
    if (!showObject) throw std::invalid_argument("no object at " + showObjectPath + " to show");
    showTarget(*showObject, waitTime);
}

// Saves the position the return flight aims for, so it has to run before the camera has left that
// spot.
void CameraMovement::playerReset() {
    tutorialMode = enabled();
    originalPosition = transform().position();
    withPlayer(gameObject().scene(), &PlayerController::stopPlayerMove);
}

// Control goes back only when the return flight completes; until then tutorialMode keeps the
// follow off and the player stays stopped.
void CameraMovement::showTargetGetBack() {
    engine::Tween::move(gameObject(), originalPosition, kReturnSeconds)
        .setEase(engine::EaseType::easeInOutCubic)
        .setOnComplete([this] { playerGetBack(); })
        .setOwner(*this);
}

void CameraMovement::playerGetBack() {
    withPlayer(gameObject().scene(), &PlayerController::startPlayerMove);
    tutorialMode = false;
}

void CameraMovement::describe(engine::TypeBuilder<CameraMovement>& t) {
    t.base<engine::Component>()
        .field<&CameraMovement::tutorialMode>(
            "Set by the game: the camera is showing a station and does not follow")
        .field<&CameraMovement::sabitTakip>(
            "Fixed follow: the camera's x stays inside a band around x = 0")
        .field<&CameraMovement::sabitTakipSinir>("Half-width of the fixed-follow band, metres")
        .field<&CameraMovement::followSpeed>(
            "Follow lag: times the frame time, the seconds the camera takes to catch up")
        .field<&CameraMovement::offset>("Camera position relative to the player")
        .field<&CameraMovement::refVelocity>("Set by the game: running speed of the follow")
        .field<&CameraMovement::target>("Object the camera follows (the player)")
        .field<&CameraMovement::posX>(
            "Set by the game: the x followed in the last fixed-follow frame")
        .field<&CameraMovement::originalPosition>(
            "Set by the game: where the camera was when a show began")
        .field<&CameraMovement::originalOffset>(
            "Set by the game: the offset the camera started with")
        .field<&CameraMovement::originalSpeed>("Kept for old scenes; has no effect");
    // The name showTarget is bound to the version taking a scene path, because callers by name
    // pass text rather than an object reference.
    t.method<&CameraMovement::showTargetAt>("showTarget",
                                            "Set by the game: the station being shown");
}

namespace {
const engine::TypeRegistration<CameraMovement> reg("CameraMovement");
}  // namespace

}  // namespace game
