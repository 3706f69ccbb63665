/*
 * Holds the state of a station as it goes from unbuilt to built to working, next to the scene
 * references that present it, and describes both to the reflection system. It takes no decisions
 * itself: the station classes derive from it and pass themselves whole to their StationFeeding
 * instantiation, which is a friend of theirs. Registration is cut into three runs, flags, parts
 * and player stack, so that a station can slip its own fields in between while the shared ones
 * keep one wording and order.
 */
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
    // Off by default, so a station has to be switched on, in the scene or by the game, before it
    // takes part.
    bool isActive = false;
    // Separate from isWork: startFire in the station classes sets this flag and nothing else,
    // while isWork records that the work requirements are met.
    bool isFire = false;
    bool isBuild = false;
    bool isWork = false;
    bool isOneByOne = false;
    // Asked for once, to build; _stackWork below is asked for again with every round.
    std::vector<Stack> _stackBuild;
    engine::BoundEvent _buildEvent;
    bool onBuildFocusCam = false;
    // Not a constant setting: a tech building raises the required count of each record here by 2
    // on every level-up.
    std::vector<Stack> _stackWork;
    engine::BoundEvent _workEvent;
    engine::BoundEvent _stopEvent;
    // Also decides whether _workerAnimator has to be assigned; see the condition in describeParts.
    bool _useWorkerAnimator = true;
    engine::Ref<engine::Animator> _workerAnimator;
    // Where handed-over items fly to before they vanish.
    engine::Ref<engine::Transform> stackContainer;
    // Counterpart of modelBlueprintContainer: the blueprint stands for the station until it is
    // built, this model afterwards, so both are registered as required.
    engine::Ref<engine::Transform> modelContainer;
    engine::Ref<engine::Transform> modelBlueprintContainer;
    // The area marker, carrying an AreaComponent.
    engine::Ref<engine::GameObject> areaVisual;
    // One label for the whole list, whereas resourceTextContainer is the parent for separate rows
    // created from resourceTextPrefab.
    engine::Ref<engine::GameObject> resourceRequiredUIContainer;
    engine::Ref<engine::GameObject> resourceTextContainer;
    // One requirement row: child 0 a world-space label, child 1 a sprite.
    engine::ObjectTemplate resourceTextPrefab;
    // Registered as a plain field, unlike the containers above, so a scene is not required to
    // supply it.
    engine::ObjectTemplate buildEffect;

    // No hand-over is pending.
    bool waiting() const { return isWait; }
    // Not the same as isBuild: that flag may already be on at start, while this one tells whether
    // the build operations have run.
    bool buildEventWorked() const { return _buildEventWorked; }

  protected:
    // T is the concrete station, so one description serves every station type. The member pointers
    // are formed here because isWait is protected: inside this class it can be named through
    // StationSettings, whereas a derived class or its friends would have to go through the derived
    // type.
    template <class T>
    static void describeFlags(engine::TypeBuilder<T>& t) {
        // The chain order is the declared order of the fields, so a new flag belongs where it
        // should appear in that list.
        t.field("isActive", &StationSettings::isActive,
                "The station takes part in the level and accepts resources")
            .field("isFire", &StationSettings::isFire, "Set by the game: the station is working")
            .field("isBuild", &StationSettings::isBuild,
                   "The station is built; on at start for one that starts built")
            .field("isWork", &StationSettings::isWork,
                   "Set by the game: the work requirements are met")
            .field("isWait", &StationSettings::isWait, "Set by the game: no hand-over is waiting")
            .field("isOneByOne", &StationSettings::isOneByOne,
                   "Items are taken one at a time instead of all at once");
    }

    // Fields registered with requiredField must be assigned. The worker's animator carries a
    // condition as well: the lambda reads _useWorkerAnimator from the station at hand, so with
    // that flag false the animator may stay empty.
    template <class T>
    static void describeParts(engine::TypeBuilder<T>& t) {
        t.field("_stackBuild", &StationSettings::_stackBuild,
                "Resources needed to build the station")
            .field("_buildEvent", &StationSettings::_buildEvent,
                   "Operations called once, when the station is built")
            .field("_buildEventWorked", &StationSettings::_buildEventWorked,
                   "Set by the game: the build operations have run")
            .field("onBuildFocusCam", &StationSettings::onBuildFocusCam,
                   "The camera flies to the station when it is shown")
            .field("_stackWork", &StationSettings::_stackWork,
                   "Resources needed for each round of work")
            .field("_workEvent", &StationSettings::_workEvent,
                   "Operations called when a round of work is fed (turrets' startFire, or levelUP)")
            .field("_stopEvent", &StationSettings::_stopEvent,
                   "Operations called when the station stops")
            .field("_useWorkerAnimator", &StationSettings::_useWorkerAnimator,
                   "A worker at the station plays its work animation")
            .requiredField("_workerAnimator", &StationSettings::_workerAnimator,
                           "The worker's animator", [](const T& s) { return s._useWorkerAnimator; })
            .requiredField("stackContainer", &StationSettings::stackContainer,
                           "Point inside the station that handed-over items fly to")
            .requiredField("modelContainer", &StationSettings::modelContainer,
                           "The built model, shown once built")
            .requiredField("modelBlueprintContainer", &StationSettings::modelBlueprintContainer,
                           "The blueprint model, shown until built")
            .field("areaVisual", &StationSettings::areaVisual, "The station's area marker")
            .requiredField("resourceRequiredUIContainer",
                           &StationSettings::resourceRequiredUIContainer,
                           "Label listing the resources still needed")
            .requiredField("resourceTextContainer", &StationSettings::resourceTextContainer,
                           "Parent of the per-kind requirement labels")
            .requiredField("resourceTextPrefab", &StationSettings::resourceTextPrefab,
                           "Template of one per-kind requirement label")
            .field("buildEffect", &StationSettings::buildEffect,
                   "Effect created when the station is built and when work starts");
    }

    // Apart from describeParts so that a station can place fields of its own before this one, as
    // the tech building does with levelUpEffect and levelText.
    template <class T>
    static void describePlayerStack(engine::TypeBuilder<T>& t) {
        t.field("_playerStackController", &StationSettings::_playerStackController,
                "Set by the game: the player's stack");
    }

    // Read it as "idle": true means that nothing is pending, and so a new station starts with
    // true.
    bool isWait = true;
    // Keeps the build operations to a single run; it is registered, so its value is part of the
    // described state.
    bool _buildEventWorked = false;
    // The one member that none of the describe functions registers.
    engine::RoutineHandle buildCoroutine;
    // The stations look the player's stack up in start, not in awake, so code that runs earlier
    // must not count on this reference.
    engine::Ref<StackController> _playerStackController;
};

}  // namespace game
