#include "engine/ui/ui_input.h"

#include "engine/core/fault.h"
#include "engine/core/world.h"
#include "engine/ui/ui_widgets.h"

namespace engine {

namespace {
const ModuleRegistration uiInputModule("ui-input", [](World& world) {
    return std::make_unique<UiInput>(world);
});
}  // namespace

void UiInput::input() {
    // A handler may enable or disable components, which moves the index: walk a copy, and skip a
    // stick an earlier handler switched off.
    world_.scene().enabledComponents().collect(joysticks_);
    for (VirtualJoystick* j : joysticks_)
        if (j->isActiveAndEnabled()) guarded(j, "valueChanged", [&] { j->raiseValue(); });
}

}  // namespace engine
