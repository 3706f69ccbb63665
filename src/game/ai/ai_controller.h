#pragma once

#include "engine/bt/behavior_tree.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/reflect/type_builder_fwd.h"
#include "engine/routine/routine.h"
#include "game/ai/sibling_component.h"

namespace engine {
class Animator;
class Collider;
class NavAgent;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game::AISystem {

class AIVision;
class EntityStatus;

// A unit: one behaviour tree, built when the unit is created and ticked every frame, that makes
// it die when its health is gone, chase a detected target into attack range, stop, face it and
// attack once per attack period, walk to its rally point without a target, and otherwise stand.
// What the unit does to the world goes through the virtual hooks, which the variants replace.
class AIController : public engine::Component {
  public:
    // Registers the fields, in file order and each with what it does, and the operations.
    static void describe(engine::TypeBuilder<AIController>& t);

    engine::Ref<engine::Transform> rallyPoint;
    engine::Ref<engine::Transform> target;
    float delayOnVanish = 1.f;
    // Normal animation speed.
    static constexpr float baseSpeed = 1.f;

    // Called by name by the attack animation at the moment the attack is released.
    virtual void animAttack() {}

    // Looked up on the unit's own object when read.
    engine::Animator* _animator() const;
    AIVision* _vision() const;
    engine::NavAgent* _agent() const;
    engine::Rigidbody* _rigidBody() const;
    engine::Collider* _collider() const;
    EntityStatus* _status() const;

    void awake() override;
    void update() override;

    const engine::bt::BehaviorTree& tree() const { return _tree; }

  protected:
    virtual void init() {}
    virtual bool isMoving();
    virtual void cancelAttack();
    virtual void onDeath();
    virtual engine::Routine vanish();
    virtual void onAttack();
    virtual void onHalt();
    virtual void onChaseTarget(const engine::Ref<engine::Transform>& chased);
    virtual void onFaceTarget(const engine::Ref<engine::Transform>& faced);

    // A component the unit cannot do without; a clear error naming the unit when it is missing.
    template <class T>
    T& need(T* found, const char* what) const {
        if (!found) throw engine::MissingReference(gameObject().path() + ": a unit needs " + what);
        return *found;
    }

    // The unit's own components, as the properties above find them, kept between frames.
    engine::Animator& animator() const;
    AIVision& vision() const;
    engine::NavAgent& agent() const;
    engine::NavAgent* agentIfAny() const;
    EntityStatus& status() const;

    engine::bt::BehaviorTree _tree;

  private:
    void buildTree();
    engine::bt::TaskStatus die();
    engine::bt::TaskStatus attackTarget();
    engine::bt::TaskStatus halt();
    engine::Routine attackRoutine();
    bool rallyPointOutOfReach();

    bool _alreadyAttacked = false;
    bool _deathTrigger = false;
    SiblingComponent<engine::Animator> animator_;
    SiblingComponent<AIVision> vision_;
    SiblingComponent<engine::NavAgent> agent_;
    SiblingComponent<EntityStatus> status_;
};

}  // namespace game::AISystem
