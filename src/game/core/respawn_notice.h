#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/ui_widgets.h"

namespace game {

// Tells the player, on the play panel, that the character is down and counts down the seconds
// to its respawn; says nothing while it stands.
class RespawnNotice : public engine::Component {
  public:
    engine::Ref<engine::UIText> message;
    void update() override;
};

}  // namespace game
