#include "game/player/player_controller.h"

#include "engine/anim/animator.h"
#include "engine/core/mathf.h"
#include "engine/core/transform.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_builder.h"
#include "game/player/health.h"
#include "game/resources/stack_controller.h"

namespace game {

namespace {
engine::UIImage* imageOnChild(engine::Transform& parent) {
    if (parent.childCount() == 0) return nullptr;
    return parent.getChild(0)->gameObject().getComponent<engine::UIImage>();
}
}  // namespace

void PlayerController::awake() {
    rb.reset(getComponent<engine::Rigidbody>());
    _collider.reset(getComponent<engine::CapsuleCollider>());
    playerHealth.reset(getComponent<Health>());
    if (engine::VirtualJoystick* stick = joystick.get()) {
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
    VelocityHash = engine::Animator::stringToHash("Velocity");
    if (engine::VirtualJoystick* stick = joystick.get()) {
        stick->valueChanged.subscribe<&PlayerController::OnJoystick>(this);
        subscribedJoystick_.reset(stick);
    }
}

// Enabled again after a disable, the player listens to its health again; otherwise it could no
// longer die.
void PlayerController::onEnable() {
    if (life().started) subscribeToHealth();
}

void PlayerController::subscribeToHealth() {
    if (Health* health = playerHealth.get(); health && !healthSubscribed_) {
        health->OnTakeDamage.subscribe<&PlayerController::PlayerHealth_OnTakeDamage>(this);
        healthSubscribed_ = true;
    }
}

void PlayerController::onDisable() {
    if (Health* health = playerHealth.get(); health && healthSubscribed_)
        health->OnTakeDamage.unsubscribe<&PlayerController::PlayerHealth_OnTakeDamage>(this);
    healthSubscribed_ = false;
}

void PlayerController::PlayerHealth_OnTakeDamage() {
    if (playerHealth && playerHealth->IsDead()) diePlayer();
}

void PlayerController::OnJoystick(glm::vec2 v) {
    if (blocked()) return;
    const float length = glm::length(v);
    if (length == 0.f) {
        if (State != AnimState::Idle) {
            JoyOpenClose(false);
            State = AnimState::Idle;
        }
        direction = glm::vec3(0.f);
        setVelocityParameter(0.f);
        return;
    }
    if (State != AnimState::Run) {
        JoyOpenClose(true);
        State = AnimState::Run;
    }
    direction = glm::vec3(v.x, 0.f, v.y);
    transform().setRotation(engine::Mathf::lookRotation(direction, glm::vec3(0.f, 1.f, 0.f)));
    setVelocityParameter(length);
}

void PlayerController::fixedUpdate() {
    if (blocked()) return;
    engine::Rigidbody& body = rb.require();
    body.velocity = glm::vec3(_MoveSpeed * direction.x, body.velocity.y, _MoveSpeed * direction.z);
}

void PlayerController::JoyOpenClose(bool show) {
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
    direction = glm::vec3(0.f);
    setVelocityParameter(0.f);
}

void PlayerController::stopPlayerMove() {
    freeze();
    State = AnimState::Idle;
}

void PlayerController::startPlayerMove() {
    isControl = true;
    if (engine::Rigidbody* body = rb.get()) body->isKinematic = false;
}

void PlayerController::winPlayer() {
    if (StackController* stack = getComponent<StackController>())
        if (engine::Transform* container = stack->stackContainer.get())
            container->gameObject().setActive(false);
    setTrigger("Win");
}

void PlayerController::respawnPlayer() {
    setTrigger("Idle");
    startPlayerMove();
    setIsLive(true);
    transform().setPosition(glm::vec3(0.f));
    if (engine::Transform* effects = effectsContainer.get()) effects->gameObject().setActive(true);
    if (engine::CapsuleCollider* c = _collider.get()) c->setEnabled(true);
}

void PlayerController::stopPlayerController() {
    IsEnd = true;
    isControl = false;
}

void PlayerController::AnimControllerSet() {
    if (State == AnimState::Idle)
        setTrigger("Idle");
    else if (State == AnimState::Run)
        setTrigger("Run");
}

void PlayerController::diePlayer() {
    if (engine::CapsuleCollider* c = _collider.get()) c->setEnabled(false);
    setIsLive(false);
    freeze();
    State = AnimState::Death;
    setTrigger("Die");
    if (engine::Transform* effects = effectsContainer.get()) effects->gameObject().setActive(false);
    OnDeath.raise();
}

struct PlayerControllerFields {
    static void describe(engine::TypeBuilder<PlayerController>& t) {
        t.base<engine::Component>()
            .field("isControl", &PlayerController::isControl)
            .field("_MoveSpeed", &PlayerController::_MoveSpeed)
            .field("animator", &PlayerController::animator)
            .field("State", &PlayerController::State)
            .field("LastState", &PlayerController::LastState)
            .field("VelocityHash", &PlayerController::VelocityHash)
            .field("rb", &PlayerController::rb)
            .field("_collider", &PlayerController::_collider)
            .field("joystick", &PlayerController::joystick)
            .field("JoyBackGround", &PlayerController::JoyBackGround)
            .field("JoyHandle", &PlayerController::JoyHandle)
            .field("JoyShow", &PlayerController::JoyShow)
            .field("direction", &PlayerController::direction)
            .field("effectsContainer", &PlayerController::effectsContainer)
            .field("IsFall", &PlayerController::IsFall)
            .field("IsEnd", &PlayerController::IsEnd)
            .field("_IsLive", &PlayerController::_IsLive)
            .field("playerHealth", &PlayerController::playerHealth);
        t.method<&PlayerController::stopPlayerMove>("stopPlayerMove")
            .method<&PlayerController::startPlayerMove>("startPlayerMove")
            .method<&PlayerController::winPlayer>("winPlayer")
            .method<&PlayerController::respawnPlayer>("respawnPlayer")
            .method<&PlayerController::stopPlayerController>("stopPlayerController")
            .method<&PlayerController::AnimControllerSet>("AnimControllerSet");
    }
};

namespace {
const engine::EnumRegistration<PlayerController::AnimState> animStates(
    "AnimState", {{"Run", PlayerController::AnimState::Run},
                  {"Idle", PlayerController::AnimState::Idle},
                  {"Death", PlayerController::AnimState::Death}});
const engine::TypeRegistration<PlayerController> reg("PlayerController",
                                                     [](engine::TypeBuilder<PlayerController>& t) {
                                                         PlayerControllerFields::describe(t);
                                                     });
}  // namespace

}  // namespace game
