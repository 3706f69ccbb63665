#include "game/weapons/bullet.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/io/instantiate.h"
#include "engine/reflect/type_builder.h"

namespace game {

void Bullet::Initialize(int d, std::string tag) {
    damage = d;
    targetTag = std::move(tag);
}

void Bullet::hit() {
    // Every hit bursts: a shot that enters two overlapping targets in one step damaged both, so
    // it leaves an effect for each; the removal itself happens once at the end of the frame.
    if (_hitEffect)
        engine::instantiate(gameObject().scene(), _hitEffect, transform().position(),
                            glm::quat(1.f, 0.f, 0.f, 0.f));
    gameObject().scene().destroy(gameObject());
}

void Bullet::describe(engine::TypeBuilder<Bullet>& t) {
    t.base<engine::Component>()
        .field<&Bullet::damage>("Hit points taken from what it hits")
        .field<&Bullet::targetTag>("Tag of the objects it may damage")
        .field<&Bullet::_hitEffect>("Effect created where it hits");
    t.method<&Bullet::Initialize>("Initialize", "Sets the tag of what it may damage")
        .method<&Bullet::hit>("hit", "Shows the hit effect and removes the projectile");
}

namespace {
const engine::TypeRegistration<Bullet> reg("Bullet");
}  // namespace

}  // namespace game
