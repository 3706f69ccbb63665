#include "bot/autoplay_bot.h"

#include <limits>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_widgets.h"
#include "game/core/game_manager.h"
#include "game/core/tag_manager.h"
#include "game/player/player_controller.h"

namespace bot {

bool AutoplayBot::pressButtonBoundTo(const char* operation) {
    for (engine::UIButton* b :
         engine::World::current().scene().findObjectsOfType<engine::UIButton>()) {
        if (!b->isActiveAndEnabled() || !b->interactable) continue;
        for (auto& call : b->onClick.calls())
            if (call.method && call.method->name == operation) {
                b->click();
                return true;
            }
    }
    return false;
}

void AutoplayBot::steer() {
    engine::VirtualJoystick* stick = engine::UiInput::instance().firstJoystick();
    game::GameManager* gm = engine::World::current().scene().findObjectOfType<game::GameManager>();
    if (!stick || !gm || !gm->IsGameStart() || !gm->playerController) return;
    const glm::vec3 from = gm->playerController->transform().position();
    const engine::GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (engine::GameObject* o : engine::World::current().scene().findGameObjectsWithTag(
             game::TagManager::COLLECTABLE_RESOURCE_TAG)) {
        const glm::vec3 d = o->transform().position() - from;
        const float distance = glm::length(glm::vec2(d.x, d.z));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = o;
        }
    }
    if (!best) return stick->release();
    const glm::vec3 d = best->transform().position() - from;
    const glm::vec2 flat(d.x, d.z);
    stick->setInput(glm::length(flat) > 1e-3f ? glm::normalize(flat) : glm::vec2(0.f));
}

void AutoplayBot::step() {
    const float now = engine::Time::realtimeSinceStartup();
    steer();
    // Like a person, the bot looks at the screen for a moment before tapping.
    if (now < nextTapAt_) return;
    if (pressButtonBoundTo("StartGame")) nextTapAt_ = now + 0.5f;
}

}  // namespace bot
