#include "app/replay_setup.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>

#include "app/command_line.h"
#include "app/game_session.h"
#include "app/recorded_run.h"
#include "engine/render/camera.h"

namespace app {

namespace {

void note(const std::string& text) { std::cerr << "stackfort sim: " << text << '\n'; }

template <typename T>
std::string shortest(T v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// The recording's value of an option the command line leaves unsaid; one it gives otherwise is
// kept and said.
template <typename T, typename U>
void take(const CommandLine& cl, const char* option, const std::optional<U>& recorded, T& value,
          const std::string& file) {
    if (!recorded) return;
    if (!cl.has(option))
        value = static_cast<T>(*recorded);
    else if (static_cast<U>(value) != *recorded)
        note(file + " was recorded with --" + option + " " + shortest(*recorded) + "; --" + option +
             " " + shortest(value) + " holds");
}

}  // namespace

ReplaySetup::ReplaySetup(const CommandLine& cl, const RecordedRun* recorded)
    : cl_(cl), recorded_(recorded), file_(cl.get("input").value_or("")) {
    if (!recorded_ || recorded_->frames.empty()) return;
    if (cl_.has("dt"))
        note("--dt " + *cl_.get("dt") + " steps every frame instead of the frame times " + file_ +
             " holds: the replay may end elsewhere than the recording");
    else
        steps_ = &recorded_->frames;
}

bool ReplaySetup::levelGiven() const {
    return cl_.has("level") || cl_.has("scene") || cl_.has("continue");
}

bool ReplaySetup::checkLevel(std::string& error) const {
    if (levelGiven() || (recorded_ && (recorded_->level || recorded_->scene))) return true;
    error = "give --level N, --scene FILE or --continue: " + file_ + " names no level to play";
    return false;
}

void ReplaySetup::takeClocks(long long& seed, double& timeScale, double& fixedDt) const {
    if (!recorded_) return;
    take(cl_, "seed", recorded_->seed, seed, file_);
    take(cl_, "time-scale", recorded_->timeScale, timeScale, file_);
    take(cl_, "fixed-dt", recorded_->fixedDt, fixedDt, file_);
}

long long ReplaySetup::frameLimit(long long frames, double seconds, double dt) const {
    if (cl_.has("frames")) return frames;
    if (steps_)
        return cl_.has("seconds") ? steps_->framesToReach(seconds, static_cast<float>(dt))
                                  : steps_->count();
    // Stepped by --dt, a recording still lasts as long as it was recorded unless told otherwise.
    if (recorded_ && !recorded_->frames.empty() && !cl_.has("seconds"))
        seconds = recorded_->frames.seconds();
    return static_cast<long long>(seconds / dt + 0.5) + 1;
}

bool ReplaySetup::prepare() const {
    if (!recorded_) return true;
    if (recorded_->screen) engine::Camera::setScreenSize(*recorded_->screen);
    if (!recorded_->hasUserData) return true;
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
