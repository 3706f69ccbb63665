#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/reflect/type_builder_fwd.h"
#include "engine/ui/ui_widgets.h"

namespace engine {
class Rigidbody;
class CapsuleCollider;
class Animator;
}  // namespace engine

namespace game {

class Health;

// Moves the player's character by the on-screen stick, turns it to face where it goes, drives its
// animator, and handles its death, win and return to play.
class PlayerController : public engine::Component {
  public:
    // Registers the fields, in file order and each with what it does, and the operations.
    static void describe(engine::TypeBuilder<PlayerController>& t);

    enum class AnimState : std::int32_t { Run = 0, Idle = 1, Death = 2 };

    bool isControl = false;
    AnimState State = AnimState::Run;
    engine::Ref<engine::Transform> effectsContainer;

    float MoveSpeed() const { return _MoveSpeed; }
    void setMoveSpeed(float v) { _MoveSpeed = v; }
    bool IsLive() const { return _IsLive; }
    void setIsLive(bool v) { _IsLive = v; }

    void stopPlayerMove();
    void startPlayerMove();
    void winPlayer();
    void respawnPlayer();
    void stopPlayerController();
    void AnimControllerSet();

    // Death notification (the carried stack drops and empties on it), for as long as the
    // listening component stays enabled.
    template <auto Method, class T>
    [[nodiscard]] engine::Connection connectOnDeath(T* target) {
        return OnDeath.connect<Method>(target);
    }

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void onEnable() override;

    // Read access for the camera, dumps and tests.
    const glm::vec3& moveDirection() const { return direction; }
    bool joyShown() const { return JoyShow; }

  private:
    void PlayerHealth_OnTakeDamage();
    void subscribeToHealth();
    void OnJoystick(glm::vec2 v);
    void JoyOpenClose(bool show);
    void diePlayer();
    // Hides the stick, takes control away and stops the body where it stands.
    void freeze();
    void setVelocityParameter(float v);
    void setTrigger(const char* name);
    bool blocked() const { return IsFall || IsEnd || !isControl; }

    float _MoveSpeed = 0.f;
    engine::Ref<engine::Animator> animator;
    AnimState LastState = AnimState::Run;
    int VelocityHash = 0;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::CapsuleCollider> _collider;
    engine::Ref<engine::VirtualJoystick> joystick;
    engine::Ref<engine::UIImage> JoyBackGround;
    engine::Ref<engine::UIImage> JoyHandle;
    bool JoyShow = false;
    glm::vec3 direction{0.f};
    bool IsFall = false;
    bool IsEnd = false;
    bool _IsLive = true;
    engine::Ref<Health> playerHealth;
    engine::Event<> OnDeath;
    engine::Ref<engine::VirtualJoystick> subscribedJoystick_;
    engine::Connection healthConnection_;
};

}  // namespace game
