#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/io/prefab.h"
#include "engine/reflect/bound_event.h"
#include "engine/reflect/type_builder.h"
#include "engine/routine/routine.h"
#include "game/resources/stack.h"
#include "game/stations/station.h"

namespace engine {
class Animator;
}

namespace game {

class ResourceComponent;

// A station built from, then fed with, the player's carried items: weapon stations and tech
// buildings. It shows what it still needs on a panel, takes one hand-over every 0.1 s of real
// time while the player stands in its area, and runs its build and work steps, its worker figure
// and its end-of-level stop. A kind of station says what building it means and where a taken
// item flies.
class FedStation : public Station {
  public:
    static constexpr float kHandOverWait = 0.1f;
    static constexpr float kWorkerIdleAfter = 2.0f;
    static constexpr float kBuildRowSpacing = 0.5f;
    static constexpr float kWorkRowSpacing = 1.0f;

    // Fields are described where they are registered, in the describe helpers below.
    bool isFire = false;
    bool isBuild = false;
    bool isWork = false;
    std::vector<Stack> _stackBuild;
    std::vector<Stack> _stackWork;
    engine::BoundEvent _workEvent;
    engine::BoundEvent _stopEvent;
    bool _useWorkerAnimator = true;
    engine::Ref<engine::Animator> _workerAnimator;
    engine::Ref<engine::Transform> stackContainer;
    engine::Ref<engine::Transform> modelBlueprintContainer;
    engine::Ref<engine::GameObject> resourceRequiredUIContainer;
    engine::Ref<engine::GameObject> resourceTextContainer;
    // One requirement row: child 0 a world-space label, child 1 a sprite.
    engine::ObjectTemplate resourceTextPrefab;

    void Initialization() override;
    virtual void BuildThis(bool isStart) = 0;
    void WorkThis(bool isStart);
    void startFire();
    void stopFire();
    void stopFireAndWork(bool isForWin);

    void awake() override;
    void start() override;

  protected:
    // The build steps every kind of station shares: built flag, models, effect and build event.
    void build(bool isStart);
    // Moves one taken item into the station.
    virtual void sendItem(ResourceComponent& item) = 0;

    void playerStays(StackController& player) override;

    template <class T>
    static void describeFlags(engine::TypeBuilder<T>& t) {
        t.template field<&FedStation::isActive>(
             "The station takes part in the level and accepts resources")
            .template field<&FedStation::isFire>("Set by the game: the station is working")
            .template field<&FedStation::isBuild>(
                "The station is built; on at start for one that starts built")
            .template field<&FedStation::isWork>("Set by the game: the work requirements are met")
            .template field<&FedStation::isWait>("Set by the game: no hand-over is waiting")
            .template field<&FedStation::isOneByOne>(
                "Items are taken one at a time instead of all at once");
    }

    template <class T>
    static void describeParts(engine::TypeBuilder<T>& t) {
        t.template field<&FedStation::_stackBuild>("Resources needed to build the station")
            .template field<&FedStation::_buildEvent>(
                "Operations called once, when the station is built")
            .template field<&FedStation::_buildEventWorked>(
                "Set by the game: the build operations have run")
            .template field<&FedStation::onBuildFocusCam>(
                "The camera flies to the station when it is shown")
            .template field<&FedStation::_stackWork>("Resources needed for each round of work")
            .template field<&FedStation::_workEvent>(
                "Operations called when a round of work is fed (turrets' startFire, or levelUP)")
            .template field<&FedStation::_stopEvent>("Operations called when the station stops")
            .template field<&FedStation::_useWorkerAnimator>(
                "A worker at the station plays its work animation")
            .template requiredField<&FedStation::_workerAnimator>(
                "The worker's animator", [](const T& s) { return s._useWorkerAnimator; })
            .template requiredField<&FedStation::stackContainer>(
                "Point inside the station that handed-over items fly to")
            .template requiredField<&FedStation::modelContainer>(
                "The built model, shown once built")
            .template requiredField<&FedStation::modelBlueprintContainer>(
                "The blueprint model, shown until built")
            .template field<&FedStation::areaVisual>("The station's area marker")
            .template requiredField<&FedStation::resourceRequiredUIContainer>(
                "Label listing the resources still needed")
            .template requiredField<&FedStation::resourceTextContainer>(
                "Parent of the per-kind requirement labels")
            .template requiredField<&FedStation::resourceTextPrefab>(
                "Template of one per-kind requirement label")
            .template field<&FedStation::buildEffect>(
                "Effect created when the station is built and when work starts");
    }

    template <class T>
    static void describePlayerStack(engine::TypeBuilder<T>& t) {
        t.template field<&FedStation::_playerStackController>(
            "Set by the game: the player's stack");
    }

  private:
    // One hand-over per record that still needs items the player has.
    void startHandOvers(StackController& player, bool forWork);
    engine::Routine waitAndSend(engine::Ref<StackController> player, std::size_t playerRecord,
                                std::size_t stationRecord, bool forWork);
    void sendResources(const engine::Ref<StackController>& player, std::size_t playerRecord,
                       std::size_t stationRecord, bool forWork);
    void WorkerSet(const std::string& animation);
    void prepareResourceUIForBuild();
    void prepareResourceUIForWork();
    void spawnBuildEffect();
    void raiseBuildEventOnce();
    void resetWorkStacks();

    bool _buildEventWorked = false;
    engine::RoutineHandle buildCoroutine;
    engine::Ref<StackController> _playerStackController;
};

}  // namespace game
