#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/io/prefab.h"
#include "engine/reflect/bound_event.h"
#include "engine/routine/routine.h"
#include "engine/ui/ui_widgets.h"
#include "game/resources/stack.h"

namespace engine {
class Animator;
}

namespace game {

class StackController;
template <class Station>
class StationFeeding;

// A tech building: built and fed like a weapon station, but each feeding raises its level (when
// the scene binds its work event to levelUP) and every level asks for two more of each kind.
class TechBuildController : public engine::Component {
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
    engine::Ref<engine::Transform> stackContainer;
    engine::Ref<engine::Transform> modelContainer;
    engine::Ref<engine::Transform> modelBlueprintContainer;
    engine::Ref<engine::GameObject> areaVisual;
    engine::Ref<engine::GameObject> resourceRequiredUIContainer;
    engine::Ref<engine::GameObject> resourceTextContainer;
    engine::ObjectTemplate resourceTextPrefab;
    engine::ObjectTemplate buildEffect;
    engine::ObjectTemplate levelUpEffect;
    engine::Ref<engine::UIText> levelText;

    // Property `level`: writing it also shows "LEVEL n" on the label.
    std::int32_t level() const { return _level; }
    void setLevel(std::int32_t value);

    virtual void Initialization();
    void BuildThis(bool isStart);
    void WorkThis(bool isStart);
    void showForBuildThis();
    void startFire();
    void stopFire();
    void stopFireAndWork(bool isForWin);
    void levelUP();

    bool waiting() const { return isWait; }
    bool buildEventWorked() const { return _buildEventWorked; }

    void awake() override;
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    static constexpr float kReopenAfterLevelUp = 1.5f;

  private:
    friend struct TechBuildControllerFields;
    friend class StationFeeding<TechBuildController>;

    void sendItem(engine::GameObject& item);
    void IncreaseResources();

    bool isWait = true;
    std::int32_t _level = 0;
    bool _buildEventWorked = false;
    engine::RoutineHandle buildCoroutine;
    engine::Ref<StackController> _playerStackController;
};

}  // namespace game
