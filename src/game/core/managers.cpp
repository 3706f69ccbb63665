/*
 * Fills two static references at awake with the managers found through getComponent, so
 * Managers::Game() and Managers::Level() need no instance; a later awake replaces both.
 */
#include "game/core/managers.h"

#include "engine/reflect/type_builder.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"

namespace game {

engine::Ref<GameManager> Managers::game_;
engine::Ref<LevelManager> Managers::level_;

void Managers::awake() {
    game_.reset(getComponent<GameManager>());
    level_.reset(getComponent<LevelManager>());
}

namespace {
const engine::TypeRegistration<Managers> reg("Managers", [](engine::TypeBuilder<Managers>& t) {
    t.base<engine::Component>();
});
}

}  // namespace game
