#include "game/core/respawn_notice.h"

#include <cmath>
#include <string>

#include "engine/reflect/type_builder.h"
#include "game/core/game_manager.h"
#include "game/core/managers.h"
#include "game/player/health.h"

namespace game {

void RespawnNotice::update() {
    if (!message) return;
    GameManager* gm = Managers::Game(world());
    PlayerController* player = gm ? gm->playerController.get() : nullptr;
    const Health* health = player ? player->gameObject().getComponent<Health>() : nullptr;
    std::string text;
    if (health && health->IsDead()) {
        const int left = static_cast<int>(
            std::ceil(std::max(health->respawnDelay() - health->respawnTimeCounter(), 0.f)));
        text = "KNOCKED OUT!\nBACK IN " + std::to_string(std::max(left, 1));
    }
    if (message->text != text) message->text = text;
}

namespace {
const engine::TypeRegistration<RespawnNotice> reg(
    "RespawnNotice", [](engine::TypeBuilder<RespawnNotice>& t) {
        t.base<engine::Component>().field<&RespawnNotice::message>(
            "Label that shows the knock-out and the countdown to the respawn");
    });
}  // namespace

}  // namespace game
