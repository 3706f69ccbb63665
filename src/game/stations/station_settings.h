#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/io/prefab.h"
#include "engine/reflect/bound_event.h"
#include "engine/reflect/type_builder.h"
#include "engine/routine/routine.h"
#include "game/resources/stack.h"

namespace engine {
class Animator;
}

namespace game {

class StackController;

// The editor settings and hand-over state that weapon stations and tech buildings share, with
// their registration in declared order (a tech building inserts its level between the two runs).
class StationSettings {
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

    // No hand-over is pending.
    bool waiting() const { return isWait; }
    bool buildEventWorked() const { return _buildEventWorked; }

  protected:
    template <class T>
    static void describeFlags(engine::TypeBuilder<T>& t) {
        t.field("isActive", &StationSettings::isActive)
            .field("isFire", &StationSettings::isFire)
            .field("isBuild", &StationSettings::isBuild)
            .field("isWork", &StationSettings::isWork)
            .field("isWait", &StationSettings::isWait)
            .field("isOneByOne", &StationSettings::isOneByOne);
    }

    template <class T>
    static void describeParts(engine::TypeBuilder<T>& t) {
        t.field("_stackBuild", &StationSettings::_stackBuild)
            .field("_buildEvent", &StationSettings::_buildEvent)
            .field("_buildEventWorked", &StationSettings::_buildEventWorked)
            .field("onBuildFocusCam", &StationSettings::onBuildFocusCam)
            .field("_stackWork", &StationSettings::_stackWork)
            .field("_workEvent", &StationSettings::_workEvent)
            .field("_stopEvent", &StationSettings::_stopEvent)
            .field("_useWorkerAnimator", &StationSettings::_useWorkerAnimator)
            .requiredField("_workerAnimator", &StationSettings::_workerAnimator,
                           [](const T& s) { return s._useWorkerAnimator; })
            .requiredField("stackContainer", &StationSettings::stackContainer)
            .requiredField("modelContainer", &StationSettings::modelContainer)
            .requiredField("modelBlueprintContainer", &StationSettings::modelBlueprintContainer)
            .field("areaVisual", &StationSettings::areaVisual)
            .requiredField("resourceRequiredUIContainer",
                           &StationSettings::resourceRequiredUIContainer)
            .requiredField("resourceTextContainer", &StationSettings::resourceTextContainer)
            .requiredField("resourceTextPrefab", &StationSettings::resourceTextPrefab)
            .field("buildEffect", &StationSettings::buildEffect);
    }

    template <class T>
    static void describePlayerStack(engine::TypeBuilder<T>& t) {
        t.field("_playerStackController", &StationSettings::_playerStackController);
    }

    bool isWait = true;
    bool _buildEventWorked = false;
    engine::RoutineHandle buildCoroutine;
    engine::Ref<StackController> _playerStackController;
};

}  // namespace game
