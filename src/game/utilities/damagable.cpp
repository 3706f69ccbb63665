/*
 * Accepts hits through the damage interface and drops them, so an object can be a valid target yet
 * stay unchanged.
 */
#include "game/utilities/damagable.h"

#include "engine/reflect/type_builder.h"

namespace game {

void Damagable::TakeDamage(int, glm::vec3, glm::vec3) {}

namespace {
const engine::TypeRegistration<Damagable> reg("Damagable", [](engine::TypeBuilder<Damagable>& t) {
    t.base<engine::Component>();
    t.method<&Damagable::TakeDamage>("TakeDamage", "Ignores the hit");
});
}  // namespace

}  // namespace game
