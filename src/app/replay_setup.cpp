/*
 * Settles how a replay runs from two sources, the command line and the recording, and prints a
 * note where an option overrides what was recorded. The constructor picks the frame steps once;
 * frameLimit counts from them, and its result tells takePictureSize which resizes the run reaches.
 * Around the start of the game, prepare sets the screen and saved progress before the first frame,
 * chooseStart fills in what to load, and checkStart compares the scene that did load. Without a
 * recording the clocks, picture size and start options keep the caller's values.
 */
#include "app/replay_setup.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>

#include "app/command_help.h"
#include "app/command_line.h"
#include "app/game_session.h"
#include "app/recorded_run.h"
#include "engine/render/camera.h"

namespace app {

namespace {

template <typename T>
std::string shortest(T v) {
    // Stream formatting keeps six significant digits and drops trailing zeros, so 0.02 reads
    // "0.02" where std::to_string would give "0.020000".
    std::ostringstream out;
    out << v;
    return out.str();
}

// The recording's value of an option the command line leaves unsaid; one it gives otherwise is
// kept and said.
template <typename T, typename U, typename Note>
void take(const CommandLine& cl, const char* option, const std::optional<U>& recorded, T& value,
          const std::string& file, const Note& note) {
    if (!recorded) return;
    // The values are compared in the recording's own type: a double 0.02 from the command line
    // narrows to the float the recording holds, while comparing as doubles would report a
    // difference that is not there.
    if (!cl.has(option))
        value = static_cast<T>(*recorded);
    else if (static_cast<U>(value) != *recorded)
        note(file + " was recorded with --" + option + " " + shortest(*recorded) + "; --" + option +
             " " + shortest(value) + " holds");
}

std::string sizeText(glm::vec2 size) { return shortest(size.x) + "x" + shortest(size.y); }

// "--level N, --scene FILE or --continue": the command's other ways of naming what to play.
std::string startOptions(const std::string& command) {
    // `command` must be a known one whose required group includes "input", and the names of that
    // group must be among its options, since the lookups are dereferenced directly.
    const CommandHelp& help = *findCommand(command);
    std::vector<std::string> named;
    for (const std::string& name : *help.requiredGroupOf("input")) {
        if (name == "input") continue;
        const auto o = std::find_if(help.options.begin(), help.options.end(),
                                    [&](const OptionHelp& h) { return h.name == name; });
        named.push_back("--" + name + (o->value.empty() ? "" : " " + o->value));
    }
    std::string text;
    // The last name takes " or " and the ones between a comma: three names read "a, b or c", two
    // read "a or b".
    for (std::size_t i = 0; i < named.size(); ++i)
        text += (i == 0 ? "" : i + 1 == named.size() ? " or " : ", ") + named[i];
    return text;
}

}  // namespace

ReplaySetup::ReplaySetup(const std::string& command, const CommandLine& cl,
                         const RecordedRun* recorded)
    : command_(command), cl_(cl), recorded_(recorded), file_(cl.get("input").value_or("")) {
    // steps_ stays null here and under --dt, which sends frameLimit to count by dt instead.
    if (!recorded_ || recorded_->frames.empty()) return;
    if (cl_.has("dt"))
        note("--dt " + *cl_.get("dt") + " steps every frame instead of the frame times " + file_ +
             " holds: the replay may end elsewhere than the recording");
    else
        steps_ = &recorded_->frames;
}

void ReplaySetup::note(const std::string& text) const {
    std::cerr << "stackfort " << command_ << ": " << text << '\n';
}

bool ReplaySetup::levelGiven() const {
    return cl_.has("level") || cl_.has("scene") || cl_.has("continue");
}

bool ReplaySetup::checkLevel(std::string& error) const {
    if (levelGiven() || (recorded_ && (recorded_->level || recorded_->scene))) return true;
    error = "give " + startOptions(command_) + ": " + file_ + " names no level to play";
    return false;
}

void ReplaySetup::takeClocks(long long& seed, double& timeScale, double& fixedDt) const {
    if (!recorded_) return;
    const auto say = [this](const std::string& text) { note(text); };
    take(cl_, "seed", recorded_->seed, seed, file_, say);
    take(cl_, "time-scale", recorded_->timeScale, timeScale, file_, say);
    take(cl_, "fixed-dt", recorded_->fixedDt, fixedDt, file_, say);
}

long long ReplaySetup::frameLimit(long long frames, double seconds, double dt) const {
    if (cl_.has("frames")) return frames;
    if (steps_)
        return cl_.has("seconds") ? steps_->framesToReach(seconds, static_cast<float>(dt))
                                  : steps_->count();
    // Stepped by --dt, a recording still lasts as long as it was recorded unless told otherwise.
    if (recorded_ && !recorded_->frames.empty() && !cl_.has("seconds"))
        seconds = recorded_->frames.seconds();
    // Rounds to the nearest whole step and adds one frame: 2 seconds at a dt of 0.5 give 4 + 1 =
    // 5. dt divides, so it must not be zero.
    return static_cast<long long>(seconds / dt + 0.5) + 1;
}

bool ReplaySetup::followsScreen() const { return !cl_.has("size"); }

void ReplaySetup::takePictureSize(int& width, int& height, long long frameLimit) const {
    if (!recorded_ || !recorded_->screen) return;
    // The screens the run goes through: the first, then each one a resize before its end brings.
    std::vector<glm::vec2> screens{*recorded_->screen};
    // With a limit of 100 frames a resize at frame 99 still counts, and one at frame 100 comes too
    // late. Recorded order is kept, so the last entry is the screen at the end.
    for (const RecordedRun::Resize& r : recorded_->resizes)
        if (r.frame < frameLimit) screens.push_back(r.screen);
    if (followsScreen()) {
        width = static_cast<int>(std::lround(screens.back().x));
        height = static_cast<int>(std::lround(screens.back().y));
        return;
    }
    const glm::vec2 given(static_cast<float>(width), static_cast<float>(height));
    const auto other =
        std::find_if(screens.begin(), screens.end(), [&](glm::vec2 s) { return s != given; });
    if (other != screens.end())
        note(file_ + " was recorded on a " + sizeText(*other) + " screen; --size " +
             sizeText(given) + " holds");
}

bool ReplaySetup::prepare() const {
    if (!recorded_) return true;
    if (recorded_->screen && followsScreen()) engine::Camera::setScreenSize(*recorded_->screen);
    // Without recorded user data nothing is known of the progress, so the folder is left as it is.
    if (!recorded_->hasUserData) return true;
    // A folder named on the command line is compared but not written to, so the progress saved
    // there survives this setup.
    if (cl_.has("user-dir")) {
        if (!RecordedRun::sameProgress(RecordedRun::savedProgress(), recorded_->progress))
            note("--user-dir " + *cl_.get("user-dir") +
                 ": the run starts from the progress saved there, not the one in " + file_);
        return true;
    }
    // The run's fresh folder holds nothing yet: the recorded progress, when there was any.
    return !recorded_->progress || recorded_->progress->save();
}

void ReplaySetup::chooseStart(SessionOptions& options) const {
    if (levelGiven() || !recorded_) return;
    options.level = recorded_->level;
    options.scene = recorded_->scene;
}

void ReplaySetup::checkStart(GameSession& session, const SessionOptions& options) const {
    if (!recorded_ || !levelGiven()) return;
    bool same = true;
    if (recorded_->level) {
        same = session.world().scene().buildIndex() == *recorded_->level;
    } else if (recorded_->scene) {
        // Resolving both paths lets "a/../level.json" match "level.json", and the error_code
        // overload keeps a failed lookup from throwing.
        std::error_code ec;
        same = std::filesystem::weakly_canonical(*recorded_->scene, ec) ==
               std::filesystem::weakly_canonical(session.sceneFilePath(), ec);
    }
    if (!same)
        note(file_ + " was recorded on " + recorded_->describeStart() + "; this run plays " +
             (options.scene ? "scene " + *options.scene
                            : "level " + std::to_string(session.world().scene().buildIndex())) +
             ", as the command line says");
}

void ReplaySetup::explainFailedStart() const {
    // The load's own problems name --level or the scene file.
    if (levelGiven() || !recorded_) return;
    std::cerr << file_ << ": /run/" << (recorded_->scene ? "scene" : "level")
              << ": the recording's start cannot be played here (--level or --scene plays "
                 "another)\n";
}

}  // namespace app
