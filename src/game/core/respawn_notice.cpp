/*
 * Works out each frame how many whole seconds the player's Health leaves until the respawn, and
 * sets the label from that. A missing game manager, player or Health counts as standing, which
 * empties the label.
 */
#include "game/core/respawn_notice.h"

#include <algorithm>
#include <charconv>
#include <cmath>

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
    int seconds = 0;
    if (health && health->IsDead()) {
        // Rounded up, so 2.1 seconds left shows as 3.
        const int left = static_cast<int>(
            std::ceil(std::max(health->respawnDelay() - health->respawnTimeCounter(), 0.f)));
        // Held at 1 because 0 means standing: the notice would vanish while the character is still
        // dead.
        seconds = std::max(left, 1);
    }
    if (seconds != shownSeconds_) {
        shownSeconds_ = seconds;
        text_.clear();
        if (seconds > 0) {
            char digits[12];
            // to_chars writes no terminating null, so `end` marks how much to append.
            const auto end = std::to_chars(digits, digits + sizeof digits, seconds).ptr;
            text_.append("KNOCKED OUT!\nBACK IN ").append(digits, end);
        }
    }
    if (message->text != text_) message->text = text_;
}

namespace {
const engine::TypeRegistration<RespawnNotice> reg(
    "RespawnNotice", [](engine::TypeBuilder<RespawnNotice>& t) {
        t.base<engine::Component>().field<&RespawnNotice::message>(
            "Label that shows the knock-out and the countdown to the respawn");
    });
}  // namespace

}  // namespace game
