#include "app/scripted_input.h"

#include "engine/core/world.h"

namespace app {

bool ScriptedInput::load(const std::optional<std::string>& scriptPath, bool useBot,
                         std::vector<std::string>& errors) {
    useBot_ = useBot;
    hasScript_ = scriptPath.has_value();
    return !hasScript_ || script_.load(*scriptPath, errors);
}

void ScriptedInput::attach(engine::World& world) {
    world.onInputStage = [this, &world] {
        if (hasScript_) script_.apply(world.clock().realtimeSinceStartup);
        if (useBot_) bot_.step();
    };
}

}  // namespace app
