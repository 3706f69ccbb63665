#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/reflect/bound_event.h"

namespace game {

// The marker on the ground around a station: swells while the player stands in the station's
// area, and raises the scene's own events on the way in and out.
class AreaComponent : public engine::Component {
  public:
    enum class ActionType : std::int32_t { Enter = 0, Exit = 1 };

    engine::BoundEvent _enterEvent;
    engine::BoundEvent _exitEvent;

    virtual void Initialization(ActionType actionType);
};

}  // namespace game
