#pragma once

#include <glm/vec2.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/recorded_run.h"
#include "engine/core/connection.h"

namespace engine {
class World;
}

namespace app {

// Writes down the input a world's game received, whoever gave it (a player's fingers and keys,
// the bot, a script), as an input script that plays the run again: each event at the real time of
// the frame it arrived on, so a run with the same frame time fires it on the same frame. Clicks
// are written as they happen; the stick's value and the held keys are looked at once the frame's
// input drivers have spoken, and written only when they change; a script's calls, field writes
// and time scale changes are copied as they fire. What is still held at the end stays held.
// Every frame's time is written too, each change of the screen's size, and how the run began
// when told, so a window's run, whose frames last as long as they happen to, replays with the
// very same steps on the same screen.
class InputRecorder {
  public:
    // Records `world` into `file`.
    InputRecorder(engine::World& world, std::string file);

    // How the run began (its level, seed, clocks, screen and saved progress), written beside
    // the events; the frame times are the recorder's own.
    void startFrom(RecordedRun start);
    // At the input stage of every frame, after every driver of the frame.
    void observe();
    // A script event that went through no input of the game, as it fired (kind and body as the
    // script has them).
    void copy(const std::string& kind, const nlohmann::json& body);
    // Clicks made while one lives are not written (the copied call that made them replays them).
    class Pause {
      public:
        explicit Pause(InputRecorder* recorder) : recorder_(recorder) {
            if (recorder_) ++recorder_->paused_;
        }
        ~Pause() {
            if (recorder_) --recorder_->paused_;
        }
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;

      private:
        InputRecorder* recorder_;
    };

    // The whole script, one event a line.
    std::string text() const;
    // Replaces the file whole, so a run killed while saving leaves the old file or the new one.
    // False when it cannot be written; that is said on stderr and fails the run.
    bool save() const;
    const std::string& file() const { return file_; }

  private:
    struct Recorded {
        float at = 0.f;
        float until = -1.f;  // below 0: still held
        std::string kind;    // empty: dropped
        nlohmann::json body;
    };
    float now() const;
    std::size_t add(std::string kind, nlohmann::json body);
    void release(std::size_t event);
    void observeFrame();
    void observeStick();
    void observeKeys();

    engine::World& world_;
    std::string file_;
    engine::Connection clicks_;
    int paused_ = 0;
    std::vector<Recorded> events_;
    // The stick event still held (and the value it pushes), and each held key's event.
    std::size_t stickEvent_ = 0;
    bool stickHeld_ = false;
    glm::vec2 stickValue_{0.f};
    std::map<std::string, std::size_t> keyEvents_;
    // The run's start (when told), its frame times and screen sizes; the last frame seen.
    RecordedRun run_;
    bool hasStart_ = false;
    long lastFrame_ = -1;
    glm::vec2 screen_{0.f};
};

}  // namespace app
