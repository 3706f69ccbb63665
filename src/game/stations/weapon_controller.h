#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/io/prefab.h"
#include "engine/reflect/bound_event.h"
#include "engine/routine/routine.h"
#include "game/resources/stack.h"

namespace engine {
class Animator;
}

namespace game {

class StackController;
template <class Station>
class StationFeeding;

// A weapon station: built from the player's carried resources, then fed for each cycle of
// firing. Its turrets are reached only through the bound events; each turret calls stopFire when
// its allowance of shots is used up, which opens the station for feeding again.
class WeaponController : public engine::Component {
  public:
    bool isActive = false;
    bool isFire = false;
    bool isBuild = false;
    bool isWork = false;
    bool isOneByOne = false;
    std::vector<Stack> _stackBuild;
    engine::BoundEvent _buildEvent;
    bool onBuildFocusCam = false;
    std::vector<Stack> _stackWork;
    engine::BoundEvent _workEvent;
    engine::BoundEvent _stopEvent;
    bool _useWorkerAnimator = true;
    engine::Ref<engine::Animator> _workerAnimator;
    // Where handed-over items fly to before they vanish.
    engine::Ref<engine::Transform> stackContainer;
    engine::Ref<engine::Transform> modelContainer;
    engine::Ref<engine::Transform> modelBlueprintContainer;
    // The area marker, carrying an AreaComponent.
    engine::Ref<engine::GameObject> areaVisual;
    engine::Ref<engine::GameObject> resourceRequiredUIContainer;
    engine::Ref<engine::GameObject> resourceTextContainer;
    // One requirement row: child 0 a world-space label, child 1 a sprite.
    engine::ObjectTemplate resourceTextPrefab;
    engine::ObjectTemplate buildEffect;

    virtual void Initialization();
    void BuildThis(bool isStart);
    void WorkThis(bool isStart);
    void showForBuildThis();
    void startFire();
    void stopFire();
    void stopFireAndWork(bool isForWin);

    // No hand-over is pending.
    bool waiting() const { return isWait; }
    bool buildEventWorked() const { return _buildEventWorked; }

    void awake() override;
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

  private:
    friend struct WeaponControllerFields;
    friend class StationFeeding<WeaponController>;

    // Moves one matching carried item into the station.
    void sendItem(engine::GameObject& item);

    bool isWait = true;
    bool _buildEventWorked = false;
    engine::RoutineHandle buildCoroutine;
    engine::Ref<StackController> _playerStackController;
};

}  // namespace game
