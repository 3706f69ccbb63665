#pragma once

#include <iosfwd>
#include <memory>

namespace app {

class GameSession;
class InputRecorder;
class SceneWatcher;
class ScriptedInput;

// Plays the game without a window: the bot plays every level once, from the first one on to the
// next the win panel leads to; a progress line comes about every ten seconds of game time and a
// one-line summary like sim's (with the level and its own time) ends each level. Watching, one
// level is played instead, and an edit of
// the level's files reloads it mid-round or after the round (the reload, or the new version's
// problems, printed) and the new version is played; the run then lasts until interrupted. An
// interrupt ends the round with its summary and the run cleanly, so its temporary folder goes
// with it.
class HeadlessPlay {
  public:
    HeadlessPlay(GameSession& session, double seconds, std::ostream& out, std::ostream& err);
    ~HeadlessPlay();

    // Writes every round's input into `recorder` (none: nothing written).
    void recordInto(InputRecorder* recorder) { recorder_ = recorder; }
    // Plays the levels; with a watcher, one level and each new version until interrupted.
    void run(SceneWatcher* watcher);
    // Whether a round ended unwon with the bot held up (what held it up went to `err`).
    bool heldUp() const { return heldUp_; }
    // Whether a round ended on an error that stops the level (said on `err`).
    bool levelStopped() const { return levelStopped_; }

  private:
    enum class RoundEnd { WonOrTimeUp, Reloaded, Interrupted };
    RoundEnd playRound(SceneWatcher* watcher);
    // Every level once; stops at a level not won or not followed by the next one.
    void playCourse();
    // Runs until the next level has loaded; false when it does not come.
    bool waitForNextLevel();
    // Waits for an edit that loads; false when interrupted first.
    bool waitForReload(SceneWatcher& watcher);
    // Reloads when the files changed; true when a new version now runs.
    bool reloadIfChanged(SceneWatcher& watcher);

    GameSession& session_;
    double seconds_;
    std::ostream& out_;
    std::ostream& err_;
    // A fresh bot for every round, so a reloaded level is played from its start.
    std::unique_ptr<ScriptedInput> input_;
    InputRecorder* recorder_ = nullptr;
    bool heldUp_ = false;
    bool levelStopped_ = false;
};

}  // namespace app
