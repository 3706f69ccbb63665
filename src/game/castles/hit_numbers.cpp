/*
 * Turns each drop in a castle's hit points into a spawned number. The damage event brings no
 * amount, so start() notes the current health and hit() works out the loss by comparing the new
 * health with the last noted value.
 */
#include "game/castles/hit_numbers.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/io/instantiate.h"
#include "engine/reflect/type_builder.h"
#include "engine/ui/ui_widgets.h"
#include "game/player/health.h"

namespace game {

void HitNumbers::start() {
    Health* health = getComponent<Health>();
    if (!health) return;
    lastHitPoints_ = health->GetHealth();
    health->OnTakeDamage.subscribe(this, [this] { hit(); });
}

void HitNumbers::onDestroy() {
    // Looked up again because start() keeps no pointer; without a Health there is nothing to
    // unsubscribe from.
    if (Health* health = getComponent<Health>()) health->OnTakeDamage.unsubscribe(this);
}

void HitNumbers::hit() {
    const Health* health = getComponent<Health>();
    const int lost = lastHitPoints_ - health->GetHealth();
    // Stored before the early return below, so a gain in health or a missing template still moves
    // the baseline and the next number shows its own loss alone.
    lastHitPoints_ = health->GetHealth();
    if (!numberTemplate || lost <= 0) return;
    // Side by side in turn, so numbers of quick hits do not cover each other.
    const float side = static_cast<float>(shown_++ % 3 - 1) * 0.8f;
    // side runs through -0.8, 0 and 0.8 and repeats, as shown_ % 3 - 1 gives -1, 0 and 1.
    engine::GameObject& number = engine::instantiate(
        gameObject().scene(), numberTemplate, transform().position() + glm::vec3(side, height, 0.f),
        glm::quat(1, 0, 0, 0));
    if (auto* text = number.getComponentInChildren<engine::UIText>())
        text->text = "-" + std::to_string(lost);
}

namespace {
const engine::TypeRegistration<HitNumbers> reg("HitNumbers",
                                               [](engine::TypeBuilder<HitNumbers>& t) {
                                                   t.base<engine::Component>()
                                                       .field<&HitNumbers::numberTemplate>(
                                                           "Copied at each hit; its text shows "
                                                           "the hit points lost")
                                                       .field<&HitNumbers::height>(
                                                           "Metres above the castle a number "
                                                           "appears");
                                               });
}  // namespace

}  // namespace game
