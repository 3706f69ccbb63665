#include "bot/autoplay_bot.h"

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/ui_widgets.h"

namespace bot {

bool AutoplayBot::pressButtonBoundTo(const char* operation) {
    for (engine::UIButton* b : engine::World::current().scene().findObjectsOfType<engine::UIButton>()) {
        if (!b->isActiveAndEnabled() || !b->interactable) continue;
        for (auto& call : b->onClick.calls())
            if (call.method && call.method->name == operation) {
                b->click();
                return true;
            }
    }
    return false;
}

void AutoplayBot::step() {
    const float now = engine::Time::realtimeSinceStartup();
    // Like a person, the bot looks at the screen for a moment before tapping.
    if (now < nextTapAt_) return;
    if (pressButtonBoundTo("StartGame")) nextTapAt_ = now + 0.5f;
}

}  // namespace bot
