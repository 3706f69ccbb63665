/*
 * Prints a line about the running game each time its clock reaches the next mark; the line is
 * built from whatever game objects the scene holds.
 */
#include "app/play_progress.h"

#include <cstdio>
#include <ostream>

#include "engine/core/world.h"
#include "engine/ui/ui_widgets.h"
#include "game/core/game_manager.h"
#include "game/core/ui_controller.h"
#include "game/player/player_controller.h"
#include "game/resources/stack_controller.h"

namespace app {

void PlayProgress::update(engine::World& world) {
    // The slack absorbs rounding in summed frame times: 9.99995 already counts as the mark at 10.
    if (world.clock().time + 1e-4f < nextAt_) return;
    out_ << describe(world) << '\n' << std::flush;
    // Steps from the mark, not from the current time, so late frames do not shift later marks.
    nextAt_ += every_;
}

// Works without a game manager too: carried is then 0, the state "-", and the castles are left
// out.
std::string PlayProgress::describe(engine::World& world) const {
    engine::Scene& scene = world.scene();
    auto* gm = scene.findObjectOfType<game::GameManager>();
    int carried = 0;
    game::PlayerController* player = gm ? gm->playerController.get() : nullptr;
    if (auto* stack = player ? player->gameObject().getComponent<game::StackController>() : nullptr)
        for (const game::Stack& s : stack->_stack) carried += s.resourceCount();
    const engine::UISlider* castles =
        gm && gm->uiController ? gm->uiController->HPBarSlider.get() : nullptr;
    char line[256];
    std::snprintf(line, sizeof line, "%s%7.1f s  level %d (%s)  %s  carried %d", label_.c_str(),
                  world.clock().time - origin_, scene.buildIndex(), scene.name().c_str(),
                  gm && gm->currentState() ? gm->currentState()->name().c_str() : "-", carried);
    std::string text = line;
    if (castles) {
        std::snprintf(line, sizeof line, "  castles %.0f/%.0f hp", castles->value,
                      castles->maxValue);
        text += line;
    }
    return text;
}

}  // namespace app
