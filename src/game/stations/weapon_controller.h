#pragma once

#include "engine/reflect/type_builder_fwd.h"
#include "game/stations/fed_station.h"

namespace game {

// A weapon station: built from the player's carried resources, then fed for each cycle of
// firing. Its turrets are reached only through the bound events; each turret calls stopFire when
// its allowance of shots is used up, which opens the station for feeding again.
class WeaponController : public FedStation {
  public:
    // Registers the fields, in file order and each with what it does, and the operations.
    static void describe(engine::TypeBuilder<WeaponController>& t);

    void BuildThis(bool isStart) override;

  private:
    void sendItem(ResourceComponent& item) override;
};

}  // namespace game
