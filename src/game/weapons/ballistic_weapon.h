#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/io/prefab.h"
#include "engine/reflect/type_builder_fwd.h"

namespace engine {
class Animator;
}  // namespace engine

namespace game {

class BallisticMotion;
class Target;

// The search, aim and fire cycle that turrets and archers share: find a target by tag, turn the
// gun toward it about the vertical axis, solve a ballistic arc to it, launch a projectile along
// that arc, wait out the rate of fire, search again; a fixed allowance of shots per start.
// Tuning values are stored as fractions and read mapped onto their working ranges.
class BallisticWeapon : public engine::Component {
  public:
    enum class AimMode : std::int32_t { Normal = 0, Lateral = 1 };
    // Normal mode's choice of arc: the low, flat one or the high lob.
    enum class Solition : std::int32_t { Solition1 = 0, Solition2 = 1 };
    enum class State : std::int32_t { Searching = 0, Aiming = 1, Firing = 2, Waiting = 3 };

    // Fields are described where they are registered, in describeCycleFields below and in the
    // weapons' own describe.
    bool draw = false;
    bool paused = false;
    engine::Ref<engine::Animator> _animatorWeapon;
    engine::Ref<engine::Transform> muzzle;
    bool autoFindTargets = true;
    std::string targetTag;
    bool useDamageTag = false;
    std::string damageTag;
    AimMode aimMode = AimMode::Normal;
    Solition solition = Solition::Solition1;
    // Low arc, then high arc.
    std::vector<glm::vec3> solutions;
    State state = State::Searching;
    float range = 0.f;

    // Launch speed (Normal) or horizontal speed (Lateral), units/s.
    float velocity() const;
    // Units/s², Normal mode.
    float gravity() const;
    // Shots per second.
    float rateOfFire() const;
    // Flight-speed factor of the projectile, Normal mode.
    float speed() const;
    // Arc peak above the higher end, Lateral mode.
    float arcPeak() const;
    // Turning rate, per second.
    float turnSpeed() const;
    void setVelocity(float fraction) { _velocity = fraction; }
    void setGravity(float fraction) { _gravity = fraction; }
    void setRateOfFire(float fraction) { _rateOfFire = fraction; }
    void setSpeed(float fraction) { _speed = fraction; }
    void setArcPeak(float fraction) { _arcPeak = fraction; }
    void setTurnSpeed(float fraction) { _turnSpeed = fraction; }

    int fireCount() const { return _fireCount; }
    // Also runs the allowance test.
    void setFireCount(int count);
    int fireMaxCount() const { return _fireMaxCount; }
    void setFireMaxCount(int count) { _fireMaxCount = count; }
    int damage() const { return _damage; }
    void setDamage(int value) { _damage = value; }

    const glm::vec3& aimPoint() const { return targetPos; }
    Target* currentTarget() const { return curTarget.get(); }
    float cooldownEnd() const { return cooldownTime; }
    // Why no arc reaches the current target ("/Turret cannot reach /Castle: ..."); empty while
    // one does, nothing is aimed at or that target is gone. Worked out when asked.
    std::string cannotReach() const;
    // Why no shot from `from` lands on a resting target at `to` at this weapon's settings; ""
    // when one does.
    std::string outOfReach(const glm::vec3& from, const glm::vec3& to) const;

    // Resumes the cycle where it was paused.
    void startFire();
    // A new allowance of shots; with none at all the weapon pauses at once.
    void resetFire();

    void update() override;
    // Room for what searching and aiming fill: as many candidates as `scene` has objects of the
    // target tag, twice over for those made later, and the two arcs. Called for every weapon of
    // a loaded scene, switched on or not, so that a station built mid-round takes nothing from
    // the heap when it starts shooting.
    void keepRoom(const engine::Scene& scene);

  protected:
    // Registers the fields from `projPrefab` on, which turrets and archers declare alike.
    template <class T>
    static void describeCycleFields(engine::TypeBuilder<T>& t);
    template <class T>
    static void describeOperations(engine::TypeBuilder<T>& t);

    // What turrets and archers do differently.
    virtual float speedHigh() const = 0;
    // Whether the cycle runs this frame.
    virtual bool ready() const { return !paused; }
    // Where on the target the weapon aims.
    virtual glm::vec3 aimPointOf(const Target& target) const;
    // Normal mode found a launch velocity; no projectile exists yet.
    virtual void solved() {}
    virtual void launched() {}
    // The cool-down is over and the next search begins.
    virtual void reloaded() {}
    // The allowance is used up; the weapon has paused itself.
    virtual void allowanceUsed() {}

    int _fireCount = 0;
    int _fireMaxCount = 0;
    int _damage = 0;
    engine::ObjectTemplate projPrefab;
    engine::Ref<engine::Transform> partToRotate;
    std::vector<engine::Ref<engine::GameObject>> targets;
    float _velocity = 0.f;
    float _gravity = 0.f;
    float _rateOfFire = 0.f;
    float _speed = 0.f;
    float _arcPeak = 0.f;
    float _turnSpeed = 0.f;
    engine::Ref<Target> curTarget;
    float cooldownTime = 0.f;
    std::uint32_t solutionIndex = 0;
    glm::vec3 targetPos{0.f};

  private:
    void search();
    bool coolDownOver() const;
    void LockOnTarget();
    void aimAndShoot(const glm::vec3& muzzlePosition, float launchSpeed);
    BallisticMotion& launch(const glm::vec3& muzzlePosition, float gravity, float flightSpeed);
    // The allowance test.
    void stopFire();
    // Logs, once per target until an arc is found again, why the target is out of reach.
    void reportUnreachable(const glm::vec3& muzzlePosition);

    // The target no arc reached, and from and to where: enough to say why when asked.
    engine::Ref<Target> unreachableTarget_;
    glm::vec3 unreachableFrom_{0.f};
    glm::vec3 unreachableAt_{0.f};
};

template <class T>
void BallisticWeapon::describeCycleFields(engine::TypeBuilder<T>& t) {
    t.template requiredField<&BallisticWeapon::projPrefab>(
         "Template of the projectile (carries BallisticMotion and Bullet)")
        .template requiredField<&BallisticWeapon::muzzle>("Where projectiles are launched")
        .template requiredField<&BallisticWeapon::partToRotate>(
            "Part that turns towards the target")
        .template field<&BallisticWeapon::autoFindTargets>(
            "Looks for targets by targetTag on every search")
        .template field<&BallisticWeapon::targetTag>("Tag of the objects aimed at")
        .template field<&BallisticWeapon::useDamageTag>(
            "Projectiles damage damageTag instead of targetTag")
        .template field<&BallisticWeapon::damageTag>(
            "Tag of what projectiles may damage, when useDamageTag")
        .template field<&BallisticWeapon::targets>("Candidate targets")
        .template field<&BallisticWeapon::_velocity>("Launch speed, 0..1 of the working range")
        .range(0, 1)
        .template field<&BallisticWeapon::_gravity>("Gravity of the arc, 0..1 of the working range")
        .range(0, 1)
        .template field<&BallisticWeapon::_rateOfFire>(
            "Shots per second, 0..1 of the working range")
        .range(0, 1)
        .template field<&BallisticWeapon::_speed>("Flight speed, 0..1 of the working range")
        .range(0, 1)
        .template field<&BallisticWeapon::_arcPeak>(
            "Height of a lateral arc, 0..1 of the working range")
        .range(0, 1)
        .template field<&BallisticWeapon::_turnSpeed>("Turning speed, 0..1 of the working range")
        .range(0, 1)
        .template field<&BallisticWeapon::aimMode>(
            "Normal: a fixed launch speed; Lateral: a fixed horizontal speed and arc height")
        .template field<&BallisticWeapon::solition>(
            "Which of the two arcs to use: the flat one or the lob")
        .template field<&BallisticWeapon::solutions>(
            "Set by the game: the last pair of launch velocities")
        .template field<&BallisticWeapon::curTarget>("Set by the game: the target being aimed at")
        .template field<&BallisticWeapon::state>(
            "Set by the game: searching, aiming, firing or waiting")
        .template field<&BallisticWeapon::cooldownTime>(
            "Set by the game: game time at which the next shot may come")
        .template field<&BallisticWeapon::solutionIndex>("Kept for old scenes; has no effect")
        .template field<&BallisticWeapon::targetPos>("Set by the game: the aim point")
        .template field<&BallisticWeapon::range>("Kept for old scenes; has no effect");
}

template <class T>
void BallisticWeapon::describeOperations(engine::TypeBuilder<T>& t) {
    t.template method<&BallisticWeapon::startFire>("startFire", "Resumes firing")
        .template method<&BallisticWeapon::resetFire>("resetFire", "Refills the shot allowance");
}

}  // namespace game
