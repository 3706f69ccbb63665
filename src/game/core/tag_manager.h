#pragma once

#include <string>

namespace game {

// The scene tags by which components recognise the player and the level manager finds stations.
struct TagManager {
    static const std::string PLAYER_TAG;
    static const std::string RESOURCE_CENTER_TAG;
    static const std::string WEAPON_TAG;
    static const std::string COLLECTABLE_RESOURCE_TAG;
    static const std::string DESTROYABLE_CASTLE_TAG;
};

}  // namespace game
