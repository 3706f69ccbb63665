#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/input_recorder.h"
#include "app/input_script.h"
#include "bot/autoplay_bot.h"
#include "engine/ui/screen_ui.h"

namespace engine {
class World;
}

namespace app {

// What plays a headless run: an input script, the autoplay bot, or both, fed in at the input
// stage of every frame.
class ScriptedInput {
  public:
    // Loads the script when one is named; false with every problem of the file in `errors`.
    bool load(const std::optional<std::string>& scriptPath, bool useBot,
              std::vector<std::string>& errors);
    // The run the loaded script was recorded in (null without a script).
    const RecordedRun* recordedRun() const { return hasScript_ ? &script_.recorded() : nullptr; }
    // The bot's progress lines go to `progress` when given, to the game log otherwise.
    void enableBot(std::ostream* progress = nullptr) {
        useBot_ = true;
        bot_.setProgressOut(progress);
    }
    // Whether the bot played and its round has stopped moving on; what held it up.
    bool botHeldUp() const { return useBot_ && bot_.heldUp(); }
    std::string botHoldUpReport() const { return bot_.holdUpReport(); }
    // Script events that failed while running (each already reported on stderr).
    int scriptFailures() const { return script_.failures(); }
    // Writes what the script and the bot give the game into `recorder` (none: nothing written).
    void recordInto(InputRecorder* recorder) {
        recorder_ = recorder;
        script_.copyInto(recorder);
    }
    // The screen changes size at the frames the script's recording says, at the start of their
    // input stage, as the window it was recorded in did when it read its events.
    void followRecordedScreen() { followScreen_ = true; }
    // Hooks the world's input stage; the world must not outlive this object.
    void attach(engine::World& world);

    // The script's drags reach the screen UI as fingers on a screen of this size (the canvas's
    // own size unless told). `takenByOverlay`, when given, keeps the events it claims (those on
    // the inspector's window) from the game.
    void setScreen(glm::vec2 size,
                   std::function<bool(const engine::InputEvent&)> takenByOverlay = nullptr);
    // The screen UI the drags press and drag, to draw it as they left it.
    engine::ScreenUi& screenUi() { return ui_; }

  private:
    InputScript script_;
    InputRecorder* recorder_ = nullptr;
    bool hasScript_ = false;
    bool useBot_ = false;
    bool followScreen_ = false;
    std::size_t nextResize_ = 0;
    bot::AutoplayBot bot_;
    engine::ScreenUi ui_;
    glm::vec2 screenSize_ = engine::Canvas::referenceSize;
    std::function<bool(const engine::InputEvent&)> takenByOverlay_;
};

}  // namespace app
