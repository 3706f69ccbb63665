/*
 * Swaps in a level's edited files while the game runs, reporting the outcome in both the result
 * and the two streams.
 */
#include "app/scene_reload.h"

#include <ostream>

#include "app/game_session.h"
#include "app/input_recorder.h"
#include "app/scene_watcher.h"

namespace app {

Reload reloadWhenChanged(GameSession& session, SceneWatcher& watcher, std::ostream& out,
                         std::ostream& err, const InputRecorder* recording,
                         std::vector<std::string>& problems) {
    // changed() takes the new file times as its baseline, so a version that fails is not tried
    // again until the files change once more.
    if (!watcher.changed()) return Reload::Unchanged;
    // Emptied only once a change is seen, so a failed version's problems stay listed through
    // Unchanged results.
    problems.clear();
    if (session.reloadScene(problems)) {
        out << "Reloaded " << session.sceneFilePath().string() << ": version " << session.version()
            << std::endl;
        // A recording holds inputs, not files: its replay loads whatever the files say by then.
        if (recording)
            err << "stackfort play: the recording does not hold reloads: sim --input "
                << recording->file()
                << " plays the level's files as they are when it runs, from the start, not the "
                   "versions played here"
                << std::endl;
        return Reload::Loaded;
    }
    for (const std::string& p : problems) err << p << '\n';
    err << "Reload failed: keeping the previous version." << std::endl;
    return Reload::Failed;
}

}  // namespace app
