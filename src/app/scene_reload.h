#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace app {

class GameSession;
class SceneWatcher;

enum class Reload { Unchanged, Loaded, Failed };

// For --watch, in a window or headless: when the level's files changed, loads the new version in
// place of the running one and says so on `out`. A version that fails keeps the running one; its
// problems go to `err` and into `problems` (emptied first), to show over the game.
Reload reloadWhenChanged(GameSession& session, SceneWatcher& watcher, std::ostream& out,
                         std::ostream& err, std::vector<std::string>& problems);

}  // namespace app
