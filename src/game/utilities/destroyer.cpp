/*
 * Counts an object's lifetime down by the frame's game time and destroys the whole object when it
 * runs out.
 */
#include "game/utilities/destroyer.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/reflect/type_builder.h"

namespace game {

void Destroyer::update() {
    // Written as a negation so that NaN also stops here; once the countdown has ended, no second
    // destroy is asked for.
    if (!(lifeTime > 0.f)) return;
    lifeTime -= clock().deltaTime;
    if (lifeTime <= 0.f) Destruction();
}

void Destroyer::Destruction() { gameObject().scene().destroy(gameObject()); }

namespace {
const engine::TypeRegistration<Destroyer> reg("Destroyer", [](engine::TypeBuilder<Destroyer>& t) {
    t.base<engine::Component>()
        .field<&Destroyer::lifeTime>("Seconds before the object is destroyed")
        .atLeast(0);
});
}  // namespace

}  // namespace game
