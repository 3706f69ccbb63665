/*
 * Answers an enter or exit action by starting a scale tween on its own object and raising the
 * matching event. The action names and both events are registered with the reflection system, and
 * so is the method.
 */
#include "game/stations/area_component.h"

#include "engine/core/game_object.h"
#include "engine/reflect/type_builder.h"
#include "engine/tween/tween.h"

namespace game {

// The events go out at once, not when the swell ends; a later call does not cancel a swell.
void AreaComponent::Initialization(ActionType actionType) {
    switch (actionType) {
        case ActionType::Enter:
            // Only x and z grow, so the marker spreads by a tenth without getting taller. The
            // target is a fixed scale, not a factor, so repeated enters do not add up.
            engine::Tween::scale(gameObject(), {1.1f, 1.f, 1.1f}, 0.3f)
                .setEase(engine::EaseType::easeOutElastic);
            _enterEvent.raise();
            break;
        case ActionType::Exit:
            engine::Tween::scale(gameObject(), {1.f, 1.f, 1.f}, 0.1f)
                .setEase(engine::EaseType::easeOutElastic);
            _exitEvent.raise();
            break;
    }
}

namespace {
// Each string is the registered name of its value, kept apart from the C++ spelling.
const engine::EnumRegistration<AreaComponent::ActionType> actionTypes(
    "ActionType",
    {{"Enter", AreaComponent::ActionType::Enter}, {"Exit", AreaComponent::ActionType::Exit}});

const engine::TypeRegistration<AreaComponent> reg(
    "AreaComponent", [](engine::TypeBuilder<AreaComponent>& t) {
        t.base<engine::Component>()
            .field<&AreaComponent::_enterEvent>(
                "Operations called when the player steps into the area")
            .field<&AreaComponent::_exitEvent>("Operations called when the player leaves the area");
        t.method<&AreaComponent::Initialization>("Initialization", "Shows the area marker");
    });
}  // namespace

}  // namespace game
