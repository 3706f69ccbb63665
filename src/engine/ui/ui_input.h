#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/core/world_module.h"

namespace engine {

class UIButton;
class VirtualJoystick;

// Input stage of the UI: every joystick enabled in the world's scene raises its value once a
// frame. The scene's index of enabled components lists them; code that wants the stick asks the
// scene (`findObjectOfType<VirtualJoystick>()`).
class UiInput final : public WorldModule {
  public:
    explicit UiInput(World& world) : world_(world) {}

    void input() override;

    // Raised by every click that reaches a button's handlers, just before them, whoever clicked
    // (a finger, the bot, a script): what a recording of the play must write down.
    Event<UIButton&> clicked;

  private:
    World& world_;
    std::vector<VirtualJoystick*> joysticks_;  // this frame's; kept so a frame allocates nothing
};

}  // namespace engine
