/*
 * Passes key queries on to the engine's keyboard, behind a common support check.
 */
#include "game/utilities/input_helper.h"

#include "engine/platform/keyboard.h"

namespace game {

// Accepts every name, so each query below goes on to the keyboard and returns its answer.
bool InputHelper::IsKeySupported(const std::string&) { return true; }

bool InputHelper::GetKey(const std::string& key) {
    return IsKeySupported(key) && engine::Keyboard::getKey(key);
}

bool InputHelper::GetKeyDown(const std::string& key) {
    return IsKeySupported(key) && engine::Keyboard::getKeyDown(key);
}

bool InputHelper::GetKeyUp(const std::string& key) {
    return IsKeySupported(key) && engine::Keyboard::getKeyUp(key);
}

}  // namespace game
