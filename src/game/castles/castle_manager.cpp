#include "game/castles/castle_manager.h"

#include "engine/core/game_object.h"
#include "engine/reflect/type_builder.h"
#include "game/castles/castle_controller.h"
#include "game/core/game_manager.h"
#include "game/core/ui_controller.h"
#include "game/player/health.h"

namespace game {

void CastleManager::awake() { HPBarSlider = GameManager::Instance()->uiController->HPBarSlider; }

void CastleManager::start() { setupHPBar(); }

int CastleManager::sumOfCastles() const {
    int sum = 0;
    for (const auto& castle : castles) sum += castle->getComponent<Health>()->GetHealth();
    return sum;
}

void CastleManager::setupHPBar() {
    totalCastleHP += sumOfCastles();
    HPBarSlider->maxValue = static_cast<float>(totalCastleHP);
    HPBarSlider->setValue(static_cast<float>(totalCastleHP));
}

void CastleManager::updateHPBar() {
    const int sum = sumOfCastles();
    HPBarSlider->setValue(static_cast<float>(sum));
    totalCastleHP = sum;
}

void CastleManager::checkCastleTotalHP() {
    if (totalCastleHP <= 0) GameManager::Instance()->WinGame();
}

struct CastleManagerFields {
    static void describe(engine::TypeBuilder<CastleManager>& t) {
        t.base<engine::Component>()
            .field("castles", &CastleManager::castles)
            .field("totalCastleHP", &CastleManager::totalCastleHP)
            .field("HPBarSlider", &CastleManager::HPBarSlider);
        t.method<&CastleManager::updateHPBar>("updateHPBar")
            .method<&CastleManager::getTotalCastleHP>("getTotalCastleHP")
            .method<&CastleManager::checkCastleTotalHP>("checkCastleTotalHP");
    }
};

namespace {
const engine::TypeRegistration<CastleManager> reg("CastleManager",
                                                  [](engine::TypeBuilder<CastleManager>& t) {
                                                      CastleManagerFields::describe(t);
                                                  });
}  // namespace

}  // namespace game
