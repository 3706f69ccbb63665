/*
 * Drives a level's round as a state machine: awake sets GameAwake, StartGame sets GameStart and
 * WinGame sets GameWin. The work of a change sits in the enter and exit functions that hookTable
 * lists. Entering GameStart hands over control and starts production and the sound loop, leaving
 * it stops production and the loop, and entering GameWin shows the panel and saves the progress.
 * The panels, analytics, player and level manager are each tested before use, so a scene lacking
 * one still runs the rest.
 */
#include "game/core/game_manager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"
#include "game/cameras/camera_movement.h"
#include "game/core/analytics.h"
#include "game/core/game_sounds.h"
#include "game/core/level_manager.h"
#include "game/core/managers.h"
#include "game/core/progress.h"
#include "game/core/ui_controller.h"
#include "game/player/player_controller.h"
#include "game/resources/game_settings_data.h"

namespace game {

engine::Ref<GameManager> GameManager::instance;

GameManager* GameManager::Instance(const engine::Scene& scene) {
    // The cached one counts only in its own scene: another world or a reloaded level searches.
    if (GameManager* live = instance.get(); live && &live->gameObject().scene() == &scene)
        return live;
    // A failed search leaves the reference empty, so the next call searches and logs again. There
    // is one cache for the whole process, so callers that alternate between two scenes search at
    // each switch.
    instance.reset(scene.findObjectOfType<GameManager>());
    if (!instance)
        engine::Log::error("SingletoneBase<T>: Could not found GameObject of type GameManager");
    return instance.get();
}

void GameManager::awake() {
    // Fetched before the first state change so that the hooks find it set. It stays empty without
    // an Analytics component, which is why they test it.
    AS.reset(getComponent<Analytics>());
    if (uiController) uiController->UIProcess("Awake");
    setCurrentState(GameStates::GameAwake);
}

void GameManager::StartGame() {
    if (uiController) uiController->UIProcess("Start");
    setCurrentState(GameStates::GameStart);
}

void GameManager::WinGame() { setCurrentState(GameStates::GameWin); }

// The first test covers the time before any state has been set, when there is nothing to
// dereference and the answer is false.
bool GameManager::IsGameStart() const {
    return currentState() && *currentState() == StateValue::of(GameStates::GameStart);
}

void GameManager::GameStart_EnterState() {
    if (PlayerController* player = playerController.get()) player->isControl = true;
    if (LevelManager* level = Managers::Level(world())) level->startAllResourceCenters();
    if (AS) AS->levelStart(gameObject().scene().name(), gameObject().scene().buildIndex());
    GameSounds::startLoop(world());
}

void GameManager::GameStart_ExitState() {
    GameSounds::stopLoop(world());
    // Looks at the state being entered, not the one being left, so it relies on the new state
    // being current by the time the exit hook runs. Going to GameWin passes true to the weapons,
    // going to GameLose passes false.
    const bool isForWin = currentState() && *currentState() == StateValue::of(GameStates::GameWin);
    if (LevelManager* level = Managers::Level(world())) {
        level->stopAllResourceCenters();
        level->stopAllWeapons(isForWin);
    }
}

// The next level's index comes from the LevelManager, so without one the panel and analytics still
// run but no win is recorded.
void GameManager::GameWin_EnterState() {
    engine::Log::info("Game Win State!");
    GameSounds::play(world(), "win");
    if (PlayerController* player = playerController.get()) player->stopPlayerMove();
    if (uiController) uiController->UIProcess("Win");
    if (PlayerController* player = playerController.get()) player->winPlayer();
    if (AS) AS->levelSuccess(gameObject().scene().name(), 100);
    // Saved at once: a player who quits on the win panel goes on at the next level.
    if (LevelManager* level = Managers::Level(world()))
        Progress::recordWin(gameObject().scene().buildIndex(), level->nextLevelIndex);
}

void GameManager::GameLose_EnterState() {
    if (AS) AS->levelFail(gameObject().scene().name(), 0);
}

// Built at the first call and shared by all managers, so the entries take the machine as an
// argument instead of capturing one. The casts require that machine to be a GameManager. GameAwake
// and the exits of GameWin and GameLose have no entry, so nothing here runs for them.
const SimpleStateMachine::HookTable& GameManager::hookTable() const {
    static const HookTable hooks = {
        {"GameStart_EnterState",
         [](SimpleStateMachine& m) { static_cast<GameManager&>(m).GameStart_EnterState(); }},
        {"GameStart_ExitState",
         [](SimpleStateMachine& m) { static_cast<GameManager&>(m).GameStart_ExitState(); }},
        {"GameWin_EnterState",
         [](SimpleStateMachine& m) { static_cast<GameManager&>(m).GameWin_EnterState(); }},
        {"GameLose_EnterState",
         [](SimpleStateMachine& m) { static_cast<GameManager&>(m).GameLose_EnterState(); }},
    };
    return hooks;
}

// Reaches the private analytics reference so dumps show it like every other field.
void GameManager::describe(engine::TypeBuilder<GameManager>& t) {
    t.base<SimpleStateMachine>()
        .field<&GameManager::gameSettings>("The settings asset of the game")
        .requiredField<&GameManager::uiController>("Switches the start, play, win and lose panels")
        .requiredField<&GameManager::playerController>("The player")
        .field<&GameManager::cameraMovement>("The level camera")
        .field<&GameManager::AS>("Analytics that hears of level start, failure and success");
    t.method<&GameManager::StartGame>("StartGame",
                                      "Starts the round: play panel, player control, production")
        .method<&GameManager::WinGame>("WinGame", "Wins the level");
}

namespace {
const engine::EnumRegistration<GameStates> states("GameStates",
                                                  {{"GameAwake", GameStates::GameAwake},
                                                   {"GameStart", GameStates::GameStart},
                                                   {"GameWin", GameStates::GameWin},
                                                   {"GameLose", GameStates::GameLose}});
const engine::TypeRegistration<GameManager> reg("GameManager");
}  // namespace

}  // namespace game
