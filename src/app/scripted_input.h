#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/input_script.h"
#include "bot/autoplay_bot.h"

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
    // The bot's progress lines go to `progress` when given, to the game log otherwise.
    void enableBot(std::ostream* progress = nullptr) {
        useBot_ = true;
        bot_.setProgressOut(progress);
    }
    // Script events that failed while running (each already reported on stderr).
    int scriptFailures() const { return script_.failures(); }
    // Hooks the world's input stage; the world must not outlive this object.
    void attach(engine::World& world);

  private:
    InputScript script_;
    bool hasScript_ = false;
    bool useBot_ = false;
    bot::AutoplayBot bot_;
};

}  // namespace app
