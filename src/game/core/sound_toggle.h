#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/ui_widgets.h"

namespace game {

// The start panel's sound switch: a tap turns the game's sound on or off, saves the choice and
// shows it on `label`.
class SoundToggle : public engine::Component {
  public:
    engine::Ref<engine::UIText> label;
    void Toggle();
    void start() override;

  private:
    void show();
};

}  // namespace game
