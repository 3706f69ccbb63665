/*
 * Moves its object up and fades its text by each frame's time step, then destroys the whole object
 * once lifeTime has passed.
 */
#include "game/castles/floating_number.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/reflect/type_builder.h"
#include "engine/ui/ui_widgets.h"

namespace game {

void FloatingNumber::update() {
    const float dt = clock().deltaTime;
    age_ += dt;
    // With the defaults, 1.6 m over 0.9 s, it has risen 0.8 m after 0.45 s and the text is at half
    // opacity.
    transform().setPosition(transform().position() + glm::vec3(0.f, rise * dt / lifeTime, 0.f));
    if (auto* text = getComponentInChildren<engine::UIText>())
        text->color.a = std::max(0.f, 1.f - age_ / lifeTime);
    if (age_ >= lifeTime) gameObject().scene().destroy(gameObject());
}

namespace {
const engine::TypeRegistration<FloatingNumber> floating(
    "FloatingNumber", [](engine::TypeBuilder<FloatingNumber>& t) {
        t.base<engine::Component>()
            .field<&FloatingNumber::lifeTime>("Seconds before it is gone")
            .field<&FloatingNumber::rise>("Metres it rises over its life");
    });
}  // namespace

}  // namespace game
