#pragma once

#include <string>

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

  private:
    // The text is rebuilt only when the shown second changes, into storage kept across frames,
    // so waiting for the respawn does not touch the heap every frame.
    int shownSeconds_ = 0;  // 0 while the character stands
    std::string text_;
};

}  // namespace game
