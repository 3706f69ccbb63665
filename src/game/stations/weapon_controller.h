#pragma once

#include "game/stations/fed_station.h"

namespace game {

// A weapon station: built from the player's carried resources, then fed for each cycle of
// firing. Its turrets are reached only through the bound events; each turret calls stopFire when
// its allowance of shots is used up, which opens the station for feeding again.
class WeaponController : public FedStation {
  public:
    void BuildThis(bool isStart) override;

  private:
    friend struct WeaponControllerFields;

    void sendItem(ResourceComponent& item) override;
};

}  // namespace game
