/*
 * Answers held, pressed and released queries by passing the key name to the world's keyboard.
 */
#include "game/utilities/input_helper.h"

#include "engine/platform/keyboard.h"

namespace game {

// Accepts every name, so the queries below always go on to the keyboard.
bool InputHelper::IsKeySupported(const std::string&) { return true; }

bool InputHelper::GetKey(const engine::World& world, const std::string& key) {
    return IsKeySupported(key) && engine::Keyboard::of(world).getKey(key);
}

bool InputHelper::GetKeyDown(const engine::World& world, const std::string& key) {
    return IsKeySupported(key) && engine::Keyboard::of(world).getKeyDown(key);
}

bool InputHelper::GetKeyUp(const engine::World& world, const std::string& key) {
    return IsKeySupported(key) && engine::Keyboard::of(world).getKeyUp(key);
}

}  // namespace game
