/*
 * Feeds a headless run its input from one hook at the world's input stage. Within a frame, due
 * screen sizes come first, then script events, then the bot, and the recorder looks last so it
 * observes what both have given.
 */
#include "app/scripted_input.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace app {

bool ScriptedInput::load(const std::optional<std::string>& scriptPath, bool useBot,
                         std::vector<std::string>& errors) {
    useBot_ = useBot;
    hasScript_ = scriptPath.has_value();
    return !hasScript_ || script_.load(*scriptPath, errors);
}

void ScriptedInput::attach(engine::World& world) {
    world.onInputStage = [this, &world] {
        if (hasScript_ && followScreen_) {
            // nextResize_ only moves forward, so each size is set once; if several are due in one
            // frame, the last one holds.
            const auto& resizes = script_.recorded().resizes;
            while (nextResize_ < resizes.size() &&
                   resizes[nextResize_].frame <= world.clock().frameCount)
                engine::Camera::setScreenSize(resizes[nextResize_++].screen);
        }
        if (hasScript_) {
            script_.apply(world.clock().realtimeSinceStartup);
            for (engine::InputEvent& e : script_.pointerEvents()) {
                // Script positions are fractions of the screen: 0.5 on a width of 800 becomes 400.
                e.x = e.normalizedX * screenSize_.x;
                e.y = e.normalizedY * screenSize_.y;
                if (takenByOverlay_ && takenByOverlay_(e)) continue;
                ui_.handle(e, world.scene(), screenSize_);
            }
            script_.pointerEvents().clear();
        }
        if (useBot_) bot_.step();
        if (recorder_) recorder_->observe();
    };
}

void ScriptedInput::setScreen(glm::vec2 size,
                              std::function<bool(const engine::InputEvent&)> takenByOverlay) {
    screenSize_ = size;
    takenByOverlay_ = std::move(takenByOverlay);
}

}  // namespace app
