/*
 * Counts shots and pickups by the names of the sounds played, notes the time when the game is
 * first seen started, and writes the totals once, on the first update that finds the game won.
 */
#include "game/core/round_summary.h"

#include <cstdio>

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"
#include "game/core/game_manager.h"
#include "game/core/managers.h"

namespace game {

// The game's sounds are its moments: every shot and every pickup plays one.
void RoundSummary::start() {
    // The handler captures `this`, which is also the key onDestroy uses to remove it, so it must
    // not outlive the component.
    engine::Audio::of(world()).played.subscribe(this, [this](const std::string& name) {
        if (name == "shot") ++shots_;
        if (name == "pickup") ++items_;
    });
}

void RoundSummary::onDestroy() {
    if (engine::World* w = gameObject().scene().world())
        engine::Audio::of(*w).played.unsubscribe(this);
}

void RoundSummary::update() {
    GameManager* gm = Managers::Game(world());
    if (!gm || written_) return;
    // A negative value means not started yet, so only the first sighting sets the time.
    if (startedAt_ < 0.f && gm->IsGameStart()) startedAt_ = clock().time;
    if (!gm->currentState() || *gm->currentState() != StateValue::of(GameStates::GameWin)) return;
    written_ = true;
    const float seconds = startedAt_ < 0.f ? 0.f : clock().time - startedAt_;
    // Fractions are dropped: 125.9 seconds becomes 125 and shows as 2:05.
    const int whole = static_cast<int>(seconds);
    char text[128];
    std::snprintf(text, sizeof text, "TIME %d:%02d\nSHOTS FIRED %d\nITEMS CARRIED %d", whole / 60,
                  whole % 60, shots_, items_);
    if (summaryText) summaryText->text = text;
}

namespace {
const engine::TypeRegistration<RoundSummary> reg(
    "RoundSummary", [](engine::TypeBuilder<RoundSummary>& t) {
        t.base<engine::Component>().field<&RoundSummary::summaryText>(
            "Label of the level-complete panel that shows the round's time, shots and items");
    });
}  // namespace

}  // namespace game
