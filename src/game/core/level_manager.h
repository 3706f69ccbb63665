#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

namespace game {

class ResourceController;
class WeaponController;

// Finds the level's resource centres and weapon stations at start-up, starts and stops them for
// the game manager, and loads the next or the same level.
class LevelManager : public engine::Component {
  public:
    // Fields are described where they are registered, in level_manager.cpp.
    int level = 1;
    int nextLevelIndex = 0;
    // Station components, in the order the tag search returned their objects.
    std::vector<engine::Ref<ResourceController>> resourceControllers;
    std::vector<engine::Ref<WeaponController>> weaponControllers;

    void startAllResourceCenters();
    void stopAllResourceCenters();
    void stopAllWeapons(bool isForWin);
    void loadNextLevel();
    void restartLevel();

    void awake() override;
    void start() override;

    const std::vector<engine::Ref<engine::GameObject>>& resourceObjects() const {
        return resourceGobj;
    }
    const std::vector<engine::Ref<engine::GameObject>>& weaponObjects() const { return weaponGobj; }

  private:
    void fillResourceCenters();
    void fillWeapons();

    std::vector<engine::Ref<engine::GameObject>> resourceGobj;
    std::vector<engine::Ref<engine::GameObject>> weaponGobj;
};

}  // namespace game
