/*
 * Turns a call of Choose into a load request to the world for the stored build index, and
 * registers the index and the method by name for reflection.
 */
#include "game/core/level_button.h"

#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"

namespace game {

void LevelButton::Choose() { world().requestLoad(buildIndex); }

namespace {
const engine::TypeRegistration<LevelButton> reg(
    "LevelButton", [](engine::TypeBuilder<LevelButton>& t) {
        t.base<engine::Component>().field<&LevelButton::buildIndex>(
            "Build index of the level the button loads");
        t.method<&LevelButton::Choose>("Choose", "Loads the button's level");
    });
}  // namespace

}  // namespace game
