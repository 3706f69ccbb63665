#pragma once

#include <vector>

#include "engine/core/component.h"
#include "game/stations/station_settings.h"

namespace game {

template <class Station>
class StationFeeding;

// A weapon station: built from the player's carried resources, then fed for each cycle of
// firing. Its turrets are reached only through the bound events; each turret calls stopFire when
// its allowance of shots is used up, which opens the station for feeding again.
class WeaponController : public engine::Component, public StationSettings {
  public:
    virtual void Initialization();
    void BuildThis(bool isStart);
    void WorkThis(bool isStart);
    void showForBuildThis();
    void startFire();
    void stopFire();
    void stopFireAndWork(bool isForWin);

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
};

}  // namespace game
