#include "engine/ui/ui_input.h"

#include <algorithm>

#include "engine/core/fault.h"
#include "engine/core/world.h"
#include "engine/ui/ui_widgets.h"

namespace engine {

UiInput& UiInput::instance() {
    static UiInput input;
    return input;
}

void UiInput::addJoystick(VirtualJoystick* j) {
    if (std::find(joysticks_.begin(), joysticks_.end(), j) == joysticks_.end())
        joysticks_.push_back(j);
}

void UiInput::removeJoystick(VirtualJoystick* j) { std::erase(joysticks_, j); }

namespace {
class UiInputModule : public WorldModule {
  public:
    void input() override {
        auto& list = UiInput::instance().joysticks();
        for (std::size_t i = 0; i < list.size(); ++i) {
            VirtualJoystick* j = list[i];
            guarded(j, "valueChanged", [&] { j->raiseValue(); });
        }
    }
};
const ModuleRegistration uiInputModule("ui-input",
                                       [](World&) { return std::make_unique<UiInputModule>(); });
}  // namespace

}  // namespace engine
