#include "game/castles/castle_manager.h"

#include <algorithm>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/reflect/type_builder.h"
#include "game/castles/castle_controller.h"
#include "game/core/game_context.h"
#include "game/core/ui_controller.h"
#include "game/player/health.h"

namespace game {

void CastleManager::awake() {
    // Without a game manager or its panels the bar stays empty, and setting it up reports that.
    if (UIController* ui = GameContext::ui(gameObject().scene())) HPBarSlider = ui->HPBarSlider;
}

void CastleManager::start() { setupHPBar(); }

namespace {

// Hit points are edited in files, so a total may pass what an int holds; it stops at the
// largest instead of wrapping round to a negative total, which would win the level at once.
int saturatingSum(long long a, long long b) {
    return static_cast<int>(std::clamp(a + b,
                                       static_cast<long long>(std::numeric_limits<int>::min()),
                                       static_cast<long long>(std::numeric_limits<int>::max())));
}

}  // namespace

int CastleManager::sumOfCastles() const {
    int sum = 0;
    for (const auto& castle : castles)
        sum = saturatingSum(sum, castle->getComponent<Health>()->GetHealth());
    return sum;
}

void CastleManager::setupHPBar() {
    totalCastleHP = saturatingSum(totalCastleHP, sumOfCastles());
    HPBarSlider->maxValue = static_cast<float>(totalCastleHP);
    HPBarSlider->setValue(static_cast<float>(totalCastleHP));
}

// Recounts from scratch instead of subtracting the damage, so repeated calls do no harm.
void CastleManager::updateHPBar() {
    const int sum = sumOfCastles();
    HPBarSlider->setValue(static_cast<float>(sum));
    totalCastleHP = sum;
}

void CastleManager::checkCastleTotalHP() {
    if (totalCastleHP > 0) return;
    GameContext::winGame(gameObject().scene());
}

void CastleManager::describe(engine::TypeBuilder<CastleManager>& t) {
    t.base<engine::Component>()
        .field<&CastleManager::castles>(
            "Castles of the level; their summed hit points decide the win")
        .field<&CastleManager::totalCastleHP>("Set by the game: the castles' hit points added up")
        .field<&CastleManager::HPBarSlider>("Bar showing the castles' summed hit points");
    t.method<&CastleManager::updateHPBar>("updateHPBar",
                                          "Recounts the castles' hit points into the bar")
        .method<&CastleManager::getTotalCastleHP>("getTotalCastleHP",
                                                  "The castles' hit points added up")
        .method<&CastleManager::checkCastleTotalHP>(
            "checkCastleTotalHP", "Wins the level when no castle has hit points left");
}

namespace {
const engine::TypeRegistration<CastleManager> reg("CastleManager");
}  // namespace

}  // namespace game
