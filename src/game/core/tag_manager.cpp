/*
 * Defines the scene tags as strings built at static initialisation, so initialisers of statics
 * elsewhere cannot rely on them.
 */
#include "game/core/tag_manager.h"

namespace game {

const std::string TagManager::PLAYER_TAG = "Player";
const std::string TagManager::RESOURCE_CENTER_TAG = "ResourceCenter";
const std::string TagManager::WEAPON_TAG = "Weapon";
const std::string TagManager::COLLECTABLE_RESOURCE_TAG = "Collectable";
const std::string TagManager::DESTROYABLE_CASTLE_TAG = "Castle";

}  // namespace game
