#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace app {

class GameSession;
class InputRecorder;
class SceneWatcher;

enum class Reload { Unchanged, Loaded, Failed };

// For --watch, in a window or headless: when the level's files changed, loads the new version in
// place of the running one and says so on `out`. A version that fails keeps the running one; its
// problems go to `err` and into `problems` (emptied first), to show over the game. A play being
// recorded into `recording` (none: not recorded) is told on `err` that a new version will not
// replay from its recording.
Reload reloadWhenChanged(GameSession& session, SceneWatcher& watcher, std::ostream& out,
                         std::ostream& err, const InputRecorder* recording,
                         std::vector<std::string>& problems);

}  // namespace app
