#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/io/prefab.h"
#include "engine/reflect/type_builder_fwd.h"
#include "game/player/i_projectile.h"

namespace game {

// The weapon projectile's payload: what it takes from what it hits and the tag of what it may
// hit. The object hit does the detecting and calls `hit`.
class Bullet : public engine::Component, public IProjectile {
  public:
    // Registers the fields, in file order and each with what it does, and the operations.
    static void describe(engine::TypeBuilder<Bullet>& t);

    int damage = 1;
    std::string targetTag;

    void Initialize(int damage, std::string targetTag);
    int hitDamage() const override { return damage; }
    const std::string& hitTag() const override { return targetTag; }
    // Bursts: leaves the hit effect behind and removes the projectile.
    void hit() override;

  private:
    engine::ObjectTemplate _hitEffect;
};

}  // namespace game
