#include "game/core/game_manager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"
#include "game/core/analytics.h"
#include "game/core/level_manager.h"
#include "game/core/managers.h"
#include "game/core/ui_controller.h"
#include "game/resources/game_settings_data.h"

namespace game {

engine::Ref<GameManager> GameManager::instance;
std::mutex GameManager::syncRoot;

namespace {
// Sets a reflected field on a component of a kind this level may not have.
void setFieldIfPresent(engine::Component* target, std::string_view field, const engine::json& value) {
    if (!target || !target->isAlive()) return;
    const engine::TypeInfo* t = engine::TypeRegistry::instance().findByType(typeid(*target));
    const engine::FieldInfo* f = t ? t->field(field) : nullptr;
    if (!f) return;
    std::vector<std::string> errors;
    engine::ReadContext c(target->typeName(), errors);
    f->read(t->fromComponent(target), value, c);
}

const engine::Scene& activeScene() { return engine::World::current().scene(); }
}  // namespace

GameManager* GameManager::Instance() {
    if (GameManager* live = instance.get()) return live;
    std::lock_guard<std::mutex> lock(syncRoot);
    if (GameManager* live = instance.get()) return live;
    instance.reset(engine::World::hasCurrent() ? engine::World::current().scene().findObjectOfType<GameManager>()
                                               : nullptr);
    if (!instance) engine::Log::error("SingletoneBase<T>: Could not found GameObject of type GameManager");
    return instance.get();
}

void GameManager::awake() {
    AS.reset(getComponent<Analytics>());
    if (uiController) uiController->UIProcess("Awake");
    setCurrentState(GameStates::GameAwake);
}

void GameManager::StartGame() {
    if (uiController) uiController->UIProcess("Start");
    setCurrentState(GameStates::GameStart);
}

void GameManager::WinGame() { setCurrentState(GameStates::GameWin); }

bool GameManager::IsGameStart() const {
    return currentState() && *currentState() == StateValue::of(GameStates::GameStart);
}

void GameManager::GameStart_EnterState() {
    setFieldIfPresent(playerController.get(), "isControl", true);
    if (LevelManager* level = Managers::Level()) level->startAllResourceCenters();
    if (AS) AS->levelStart(activeScene().name(), activeScene().buildIndex());
}

void GameManager::GameStart_ExitState() {
    const bool isForWin = currentState() && *currentState() == StateValue::of(GameStates::GameWin);
    if (LevelManager* level = Managers::Level()) {
        level->stopAllResourceCenters();
        level->stopAllWeapons(isForWin);
    }
}

void GameManager::GameWin_EnterState() {
    engine::Log::info("Game Win State!");
    engine::invokeIfPresent(playerController.get(), "stopPlayerMove");
    if (uiController) uiController->UIProcess("Win");
    engine::invokeIfPresent(playerController.get(), "winPlayer");
    if (AS) AS->levelSuccess(activeScene().name(), 100);
}

void GameManager::GameLose_EnterState() {
    if (AS) AS->levelFail(activeScene().name(), 0);
}

const SimpleStateMachine::HookTable& GameManager::hookTable() const {
    static const HookTable hooks = {
        {"GameStart_EnterState", [](SimpleStateMachine& m) { static_cast<GameManager&>(m).GameStart_EnterState(); }},
        {"GameStart_ExitState", [](SimpleStateMachine& m) { static_cast<GameManager&>(m).GameStart_ExitState(); }},
        {"GameWin_EnterState", [](SimpleStateMachine& m) { static_cast<GameManager&>(m).GameWin_EnterState(); }},
        {"GameLose_EnterState", [](SimpleStateMachine& m) { static_cast<GameManager&>(m).GameLose_EnterState(); }},
    };
    return hooks;
}

namespace {
const engine::EnumRegistration<GameStates> states("GameStates", {{"GameAwake", GameStates::GameAwake},
                                                                  {"GameStart", GameStates::GameStart},
                                                                  {"GameWin", GameStates::GameWin},
                                                                  {"GameLose", GameStates::GameLose}});
const engine::TypeRegistration<GameManager> reg("GameManager", [](engine::TypeBuilder<GameManager>& t) {
    t.base<SimpleStateMachine>()
        .field("gameSettings", &GameManager::gameSettings)
        .field("uiController", &GameManager::uiController)
        .field("playerController", &GameManager::playerController)
        .field("cameraMovement", &GameManager::cameraMovement);
    t.method<&GameManager::StartGame>("StartGame").method<&GameManager::WinGame>("WinGame");
});
}  // namespace

}  // namespace game
