#pragma once

#include <string>

#include "app/frame_steps.h"

namespace app {

class CommandLine;
class GameSession;
class RecordedRun;
struct SessionOptions;

// How sim and screenshot play a recording again: what the command line leaves unsaid comes from
// the recording (its level or scene, seed, clocks, frame times, screens and saved progress), and
// what the command line says holds; each option that makes the replay differ from the recording is
// said in one line on stderr, so a recording is never quietly played otherwise. A script that
// records nothing of its run changes nothing.
class ReplaySetup {
  public:
    // `recorded` is the loaded script's (null without one); both must outlive this object.
    // `command` names the command whose line `cl` is, for its notes.
    ReplaySetup(const std::string& command, const CommandLine& cl, const RecordedRun* recorded);

    // False with `error` when neither the command line nor the recording names a level.
    bool checkLevel(std::string& error) const;
    // The recording's seed, time scale and physics step where the command line gives none.
    void takeClocks(long long& seed, double& timeScale, double& fixedDt) const;
    // The frame times to step by: the recording's, unless --dt steps every frame (null then, and
    // without any).
    const FrameSteps* frameSteps() const { return steps_; }
    // The frames to run: --frames, else up to --seconds, else the whole recording.
    long long frameLimit(long long frames, double seconds, double dt) const;
    // Whether the screen takes the recording's sizes as it goes (not when --size sets it).
    bool followsScreen() const;
    // The size a picture taken after `frameLimit` frames is drawn at: the recorded screen as those
    // frames leave it, unless --size is given (said when a recorded one differs from it).
    void takePictureSize(int& width, int& height, long long frameLimit) const;
    // Before the game starts, in the run's user-data folder: the recorded progress (unless
    // --user-dir names a folder of its own) and the screen's size (when it follows the
    // recording's). False when the progress
    // cannot be written (said in the log).
    bool prepare() const;
    // The recording's level or scene, when the command line names none.
    void chooseStart(SessionOptions& options) const;
    // Once started: says when the command line's level is not the recording's.
    void checkStart(GameSession& session, const SessionOptions& options) const;
    // When the start failed to load: points at the recording's key if the start was its.
    void explainFailedStart() const;

  private:
    bool levelGiven() const;
    void note(const std::string& text) const;

    std::string command_;
    const CommandLine& cl_;
    const RecordedRun* recorded_;
    std::string file_;
    const FrameSteps* steps_ = nullptr;
};

}  // namespace app
