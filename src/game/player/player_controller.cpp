/*
 * Steers the player from the on-screen stick and takes it through running, standing, winning,
 * death and respawn. awake() finds the components, and start() subscribes to the stick and to
 * Health, which relies on those references. OnJoystick() stores `direction`, and fixedUpdate()
 * turns it into velocity, so input and physics meet in that one field. A lethal hit reported by
 * Health leads to diePlayer(), which respawnPlayer() undoes. freeze() and startPlayerMove() take
 * control away and give it back through isControl and the body's kinematic flag.
 */
#include "game/player/player_controller.h"

#include "engine/anim/animator.h"
#include "engine/core/mathf.h"
#include "engine/core/transform.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_builder.h"
#include "game/player/health.h"
#include "game/player/i_carried_stack.h"

namespace game {

namespace {
engine::UIImage* imageOnChild(engine::Transform& parent) {
    // A null result leaves the caller's reference empty, and JoyOpenClose() then skips that image.
    if (parent.childCount() == 0) return nullptr;
    return parent.getChild(0)->gameObject().getComponent<engine::UIImage>();
}
}  // namespace

void PlayerController::awake() {
    rb.reset(getComponent<engine::Rigidbody>());
    _collider.reset(getComponent<engine::CapsuleCollider>());
    playerHealth.reset(getComponent<Health>());
    if (engine::VirtualJoystick* stick = joystick.get()) {
        // The background is the image on the stick's first child; the handle is one level deeper,
        // on the first child of the background.
        JoyBackGround.reset(imageOnChild(stick->transform()));
        if (stick->transform().childCount() > 0)
            JoyHandle.reset(imageOnChild(*stick->transform().getChild(0)));
    }
    // The animator sits on the model's first child: the model is the player's first child.
    engine::Transform& self = transform();
    if (self.childCount() > 0 && self.getChild(0)->childCount() > 0)
        animator.reset(
            self.getChild(0)->getChild(0)->gameObject().getComponent<engine::Animator>());
}

void PlayerController::start() {
    subscribeToHealth();
    // Hashed once here, as setVelocityParameter() uses the id again at each stick event.
    VelocityHash = engine::Animator::stringToHash("Velocity");
    if (engine::VirtualJoystick* stick = joystick.get()) {
        stick->valueChanged.subscribe<&PlayerController::OnJoystick>(this);
        // Held apart from `joystick`, so the stick actually subscribed to stays known even if that
        // field is pointed elsewhere.
        subscribedJoystick_.reset(stick);
    }
}

// Enabled again after a disable, the player listens to its health again; otherwise it could no
// longer die.
void PlayerController::onEnable() {
    // On the first enable start() has yet to run, and it makes the connection itself.
    if (life().started) subscribeToHealth();
}

void PlayerController::subscribeToHealth() {
    // The connected() test allows a single connection, though both start() and onEnable() come
    // here. With two, one lethal hit would run diePlayer() twice.
    if (Health* health = playerHealth.get(); health && !healthConnection_.connected())
        healthConnection_ =
            health->OnTakeDamage.connect<&PlayerController::PlayerHealth_OnTakeDamage>(this);
}

void PlayerController::PlayerHealth_OnTakeDamage() {
    // Health writes the new count before raising this event, so IsDead() already reflects the hit
    // being reported.
    if (playerHealth && playerHealth->IsDead()) diePlayer();
}

void PlayerController::OnJoystick(glm::vec2 v) {
    if (blocked()) return;
    const float length = glm::length(v);
    // A centred stick is handled apart because a zero vector gives lookRotation no direction to
    // face.
    if (length == 0.f) {
        if (State != AnimState::Idle) {
            JoyOpenClose(false);
            State = AnimState::Idle;
        }
        // Cleared even if the state was Idle already, so fixedUpdate() stops the sideways movement
        // in any case.
        direction = glm::vec3(0.f);
        setVelocityParameter(0.f);
        return;
    }
    if (State != AnimState::Run) {
        JoyOpenClose(true);
        State = AnimState::Run;
    }
    // Stick x becomes world x and stick y becomes world z: (0.6, 0.8) gives (0.6, 0, 0.8). As the
    // height is 0, the player turns about the vertical axis and stays upright.
    direction = glm::vec3(v.x, 0.f, v.y);
    transform().setRotation(engine::Mathf::lookRotation(direction, glm::vec3(0.f, 1.f, 0.f)));
    setVelocityParameter(length);
}

void PlayerController::fixedUpdate() {
    if (blocked()) return;
    engine::Rigidbody& body = rb.require();
    // With a speed of 5 and direction (0.6, 0, 0.8) the body gets 3 along x and 4 along z. The
    // vertical part is kept, so falling is not interrupted.
    body.velocity = glm::vec3(_MoveSpeed * direction.x, body.velocity.y, _MoveSpeed * direction.z);
}

void PlayerController::JoyOpenClose(bool show) {
    // The images are touched on a change only, so repeated calls with the same value cost nothing.
    if (show == JoyShow) return;
    JoyShow = show;
    if (engine::UIImage* bg = JoyBackGround.get()) bg->setEnabled(show);
    if (engine::UIImage* handle = JoyHandle.get()) handle->setEnabled(show);
}

void PlayerController::setVelocityParameter(float v) {
    if (engine::Animator* a = animator.get()) a->setFloat(VelocityHash, v);
}

void PlayerController::setTrigger(const char* name) {
    if (engine::Animator* a = animator.get()) a->setTrigger(name);
}

void PlayerController::freeze() {
    JoyOpenClose(false);
    isControl = false;
    if (engine::Rigidbody* body = rb.get()) {
        body->velocity = glm::vec3(0.f);
        body->isKinematic = true;
    }
    // Without this, fixedUpdate() would take up the old direction as soon as control is given
    // back, before the stick has moved.
    direction = glm::vec3(0.f);
    setVelocityParameter(0.f);
}

void PlayerController::stopPlayerMove() {
    freeze();
    // Records the state without firing a trigger; AnimControllerSet() can play it afterwards.
    State = AnimState::Idle;
}

void PlayerController::startPlayerMove() {
    isControl = true;
    if (engine::Rigidbody* body = rb.get()) body->isKinematic = false;
}

void PlayerController::winPlayer() {
    // A player without a carried stack goes straight to the win animation.
    if (ICarriedStack* stack = getComponent<ICarriedStack>()) stack->hideCarried();
    setTrigger("Win");
}

// Reverses diePlayer(): control, the live flag, the effects and the collider come back, and the
// player is put at the world origin. State remains Death until the next accepted stick event. Hit
// points are not touched here; Health restores them in its own respawn().
void PlayerController::respawnPlayer() {
    setTrigger("Idle");
    startPlayerMove();
    setIsLive(true);
    transform().setPosition(glm::vec3(0.f));
    if (engine::Transform* effects = effectsContainer.get()) effects->gameObject().setActive(true);
    if (engine::CapsuleCollider* c = _collider.get()) c->setEnabled(true);
}

void PlayerController::stopPlayerController() {
    // startPlayerMove() sets isControl again but leaves this mark alone, so the mark outlasts it.
    IsEnd = true;
    isControl = false;
}

// Death has no branch, since diePlayer() fires its own trigger; in that state the call does
// nothing.
void PlayerController::AnimControllerSet() {
    if (State == AnimState::Idle)
        setTrigger("Idle");
    else if (State == AnimState::Run)
        setTrigger("Run");
}

void PlayerController::diePlayer() {
    if (engine::CapsuleCollider* c = _collider.get()) c->setEnabled(false);
    setIsLive(false);
    // freeze() is used directly because stopPlayerMove() would also set State to Idle.
    freeze();
    State = AnimState::Death;
    setTrigger("Die");
    if (engine::Transform* effects = effectsContainer.get()) effects->gameObject().setActive(false);
    // Raised last, so listeners find the player frozen, marked Death and without effects. It runs
    // inside Health's OnTakeDamage, and therefore before Health raises its own OnDeath.
    OnDeath.raise();
}

void PlayerController::describe(engine::TypeBuilder<PlayerController>& t) {
    t.base<engine::Component>()
        .field<&PlayerController::isControl>("The stick steers the player")
        .field<&PlayerController::_MoveSpeed>("Running speed at a full stick, metres per second")
        .field<&PlayerController::animator>("Set by the game: the model's animator")
        .field<&PlayerController::State>("Set by the game: the animation last chosen")
        .field<&PlayerController::LastState>("Kept for old scenes; has no effect")
        .field<&PlayerController::VelocityHash>(
            "Set by the game: the id of the animator's \"Velocity\"")
        .field<&PlayerController::rb>("Set by the game: the player's rigid body")
        .field<&PlayerController::_collider>("Set by the game: the player's collider")
        .field<&PlayerController::joystick>("The on-screen stick that steers the player")
        .field<&PlayerController::JoyBackGround>("Set by the game: the stick's background image")
        .field<&PlayerController::JoyHandle>("Set by the game: the stick's handle image")
        .field<&PlayerController::JoyShow>("Set by the game: the stick's images are shown")
        .field<&PlayerController::direction>("Set by the game: the direction the stick points")
        .field<&PlayerController::effectsContainer>("Effects around the player, hidden on death")
        .field<&PlayerController::IsFall>("Set by the game: input and movement are blocked")
        .field<&PlayerController::IsEnd>("Set by the game: the player is stopped for good")
        .field<&PlayerController::_IsLive>("Set by the game: the player is alive")
        .field<&PlayerController::playerHealth>("Set by the game: the player's Health");
    t.method<&PlayerController::stopPlayerMove>("stopPlayerMove",
                                                "Takes control away and stops the player")
        .method<&PlayerController::startPlayerMove>("startPlayerMove", "Gives control back")
        .method<&PlayerController::winPlayer>("winPlayer",
                                              "Hides the stack and plays the win animation")
        .method<&PlayerController::respawnPlayer>("respawnPlayer",
                                                  "Brings the player back to life with control")
        .method<&PlayerController::stopPlayerController>("stopPlayerController",
                                                         "Stops the player for good")
        .method<&PlayerController::AnimControllerSet>("AnimControllerSet",
                                                      "Plays the animation of the player's state");
}

namespace {
// The State field is of this enumeration, so a new member needs a row here to have a name.
const engine::EnumRegistration<PlayerController::AnimState> animStates(
    "AnimState", {{"Run", PlayerController::AnimState::Run},
                  {"Idle", PlayerController::AnimState::Idle},
                  {"Death", PlayerController::AnimState::Death}});
const engine::TypeRegistration<PlayerController> reg("PlayerController");
}  // namespace

}  // namespace game
