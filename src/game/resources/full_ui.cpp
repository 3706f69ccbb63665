#include "game/resources/full_ui.h"

#include "engine/core/game_object.h"
#include "engine/reflect/type_builder.h"

namespace game {

// Shown by other means (not through showFullUI) the indicator stays until something hides it.
void FullUI::onEnable() { lifeTime = 0.f; }

void FullUI::update() {
    if (lifeTime <= 0.f) return;
    lifeTime -= clock().deltaTime;
    if (lifeTime <= 0.f) {
        gameObject().setActive(false);
        lifeTime = 1.0f;
    }
}

namespace {
const engine::TypeRegistration<FullUI> reg("FullUI", [](engine::TypeBuilder<FullUI>& t) {
    t.base<engine::Component>()
        .field<&FullUI::lifeTime>("Seconds the \"full\" sign stays up")
        .atLeast(0);
});
}  // namespace

}  // namespace game
