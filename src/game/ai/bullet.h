#pragma once

#include <memory>

#include "engine/bt/behavior_tree.h"
#include "engine/core/component.h"
#include "engine/io/prefab.h"
#include "engine/reflect/type_builder_fwd.h"

namespace engine {
class Transform;
}

namespace game::AISystem {

// The homing projectile of towers and casters: flies straight at its target's current position,
// damages the target's EntityStatus once within 1 unit, leaves the impact effect there, lingers a
// second and removes itself. Its flight is a small behaviour tree ticked every frame; a world keeps
// the trees of removed projectiles for the next ones, so a tower firing steadily builds none.
class Bullet : public engine::Component {
  public:
    // Registers the fields, in file order and each with what it does, and the operations.
    static void describe(engine::TypeBuilder<Bullet>& t);

    engine::Ref<engine::Transform> target;
    float speed = 4.f;
    float damage = 13.f;
    engine::ObjectTemplate postEffect;

    void init(const engine::Ref<engine::Transform>& newTarget, float newDamage);
    // A copy of a projectile template for `shooter`; a template without this component is a
    // scene error, reported with the shooter's path.
    static Bullet& instantiate(const engine::ObjectTemplate& templ,
                               const engine::Component& shooter);

    ~Bullet() override;
    void awake() override;
    void update() override;
    void onDestroy() override;

    // A flight tree with the projectile it flies for now; defined in bullet.cpp.
    struct Flight;

  private:
    engine::bt::TaskStatus fly();
    bool isNearTarget() const;
    engine::bt::TaskStatus hit();
    engine::bt::TaskStatus remove();

    std::unique_ptr<Flight> _flight;
};

}  // namespace game::AISystem
