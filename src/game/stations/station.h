#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/io/prefab.h"
#include "engine/reflect/bound_event.h"

namespace game {

class StackController;

// What resource centres, weapon stations and tech buildings have in common: the player's visits
// to the area around them, their reveal, and the settings behind both. A station decides in its
// hooks what a visit gives or takes; each registers these fields among its own, in its own order
// and with what each does.
class Station : public engine::Component {
  public:
    bool isActive = false;
    bool isOneByOne = false;
    bool isWait = true;
    engine::BoundEvent _buildEvent;
    bool onBuildFocusCam = false;
    engine::Ref<engine::Transform> modelContainer;
    // Carries an AreaComponent.
    engine::Ref<engine::GameObject> areaVisual;
    engine::ObjectTemplate buildEffect;

    virtual void Initialization() = 0;
    // Shows the station, with the camera's focus when `onBuildFocusCam` asks for it.
    void showForBuildThis();

    void onTriggerEnter(engine::Collider& other) final;
    void onTriggerStay(engine::Collider& other) final;
    void onTriggerExit(engine::Collider& other) final;

  protected:
    // The player stands in the area and no hand-over is waiting.
    virtual void playerStays(StackController& player) = 0;
    // The player leaves while a hand-over waits, just before the station stops waiting.
    virtual void playerLeavesWaiting(StackController& player);
};

}  // namespace game
