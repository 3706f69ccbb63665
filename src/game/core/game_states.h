/*
 * Numbers the phases of a level for the game manager's states.
 */
#pragma once

#include <cstdint>

namespace game {

enum class GameStates : std::int32_t { GameAwake = 0, GameStart = 1, GameWin = 2, GameLose = 3 };

}  // namespace game
