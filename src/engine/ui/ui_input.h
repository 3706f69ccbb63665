#pragma once

#include <vector>

namespace engine {

class VirtualJoystick;

// Input stage of the UI: every enabled joystick raises its value once a frame.
class UiInput {
  public:
    static UiInput& instance();
    void addJoystick(VirtualJoystick* j);
    void removeJoystick(VirtualJoystick* j);
    const std::vector<VirtualJoystick*>& joysticks() const { return joysticks_; }
    VirtualJoystick* firstJoystick() const {
        return joysticks_.empty() ? nullptr : joysticks_.front();
    }

  private:
    std::vector<VirtualJoystick*> joysticks_;
};

}  // namespace engine
