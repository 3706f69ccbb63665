#include "game/core/managers.h"

#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/player/player_controller.h"
#include "game/resources/stack_controller.h"

namespace game {

namespace {
// What the Managers of the world's scene found when it woke.
struct ManagersOfWorld final : engine::WorldModule {
    engine::Ref<GameManager> game;
    engine::Ref<LevelManager> level;
    // The carried stack, asked for every frame: searched for again only when the player is
    // another or the stack is gone.
    engine::Ref<PlayerController> stackOwner;
    engine::Ref<StackController> stack;
};

const engine::ModuleRegistration managersPerWorld("managers", [](engine::World&) {
    return std::make_unique<ManagersOfWorld>();
});

const engine::TypeRegistration<Managers> reg("Managers", [](engine::TypeBuilder<Managers>& t) {
    t.base<engine::Component>();
});
}  // namespace

GameManager* Managers::Game(const engine::World& world) {
    return world.module<ManagersOfWorld>()->game.get();
}

LevelManager* Managers::Level(const engine::World& world) {
    return world.module<ManagersOfWorld>()->level.get();
}

StackController* Managers::CarriedStack(const engine::World& world) {
    ManagersOfWorld& found = *world.module<ManagersOfWorld>();
    GameManager* gm = found.game.get();
    PlayerController* player = gm ? gm->playerController.get() : nullptr;
    if (!player) return nullptr;
    if (found.stackOwner.get() != player || !found.stack) {
        found.stackOwner.reset(player);
        found.stack.reset(player->gameObject().getComponent<StackController>());
    }
    return found.stack.get();
}

void Managers::awake() {
    ManagersOfWorld& found = *world().module<ManagersOfWorld>();
    found.game.reset(getComponent<GameManager>());
    found.level.reset(getComponent<LevelManager>());
}

}  // namespace game
