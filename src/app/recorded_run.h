#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/frame_steps.h"
#include "game/core/progress.h"

namespace engine {
class World;
}

namespace app {

struct SessionOptions;

// What an input script may hold beside its events, so that a recording alone plays its run
// again: how the run began ("run": its level or scene, seed, clocks and screen), the user data
// it began from ("userData": the saved progress), the time of every frame ("frames") and each
// later size of a window's screen ("resizes"). Each is optional; a script without them plays as
// any hand-written one.
class RecordedRun {
  public:
    using ErrorSink = std::function<void(const std::string&, const std::string&)>;

    // The top-level keys read here, beside "events".
    static const std::vector<std::string>& keys();

    std::optional<int> level;          // a build index, or
    std::optional<std::string> scene;  // a scene file, as the recording run named it
    std::optional<long long> seed;
    std::optional<float> timeScale, fixedDt;
    std::optional<glm::vec2> screen;  // the screen's size in pixels
    // Whether the file says what user data the run began with; `progress` is then what was
    // saved (none: nothing was).
    bool hasUserData = false;
    std::optional<game::Progress> progress;
    FrameSteps frames;
    // The screen's size from the input stage of `frame` on, in frame order.
    struct Resize {
        long long frame = 0;
        glm::vec2 screen{0.f};
    };
    std::vector<Resize> resizes;

    // How a run about to start on `world` begins: the level or scene it loaded, its seed and
    // clocks, the screen and the progress saved in the user-data folder. Read before the
    // game's first frame, which may already save progress.
    static RecordedRun startOf(const SessionOptions& options, engine::World& world,
                               std::optional<game::Progress> saved);
    // The progress file in the user-data folder, when there is one the game can read.
    static std::optional<game::Progress> savedProgress();
    // Whether both say the same of the saved progress (none and none alike).
    static bool sameProgress(const std::optional<game::Progress>& a,
                             const std::optional<game::Progress>& b);

    // Reads the keys of `script` this class knows; each problem goes to `err` with its pointer.
    void read(const nlohmann::json& script, const ErrorSink& err);
    // The keys as a recording writes them: "run" null when there is nothing to say of it,
    // "userData" null when the user data is not known.
    nlohmann::ordered_json runJson() const;
    nlohmann::json userDataJson() const;
    nlohmann::ordered_json resizesJson() const;
    // Where the run began, for messages: "level 2", "scene FILE".
    std::string describeStart() const;

  private:
    void readRun(const nlohmann::json& run, const ErrorSink& err);
    void readUserData(const nlohmann::json& data, const ErrorSink& err);
    void readResizes(const nlohmann::json& list, const ErrorSink& err);
};

}  // namespace app
