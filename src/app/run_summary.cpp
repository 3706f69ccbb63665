/*
 * Reads the outcome of a headless run from the world: whether the game state is GameWin, and the
 * clock figures for the result line.
 */
#include "app/run_summary.h"

#include "engine/core/world.h"
#include "game/core/game_manager.h"

namespace app {

bool hasWon(engine::World& world) {
    auto* gm = world.scene().findObjectOfType<game::GameManager>();
    // Without a game manager or a current state the answer is false.
    return gm && gm->currentState() &&
           *gm->currentState() == game::StateValue::of(game::GameStates::GameWin);
}

nlohmann::json runSummary(engine::World& world, bool won, bool stopped, double wallSeconds) {
    const engine::Clock& c = world.clock();
    // Won outranks stopped. A frameCount of 600 is reported as 601 frames.
    return {{"result", won       ? "won"
                       : stopped ? "stopped"
                                 : "running"},
            {"frames", c.frameCount + 1},
            {"gameTime", c.time},
            {"realTime", c.realtimeSinceStartup},
            {"wallSeconds", wallSeconds}};
}

}  // namespace app
