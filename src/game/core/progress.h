#pragma once

#include <string>

namespace game {

// What a player keeps between runs, in progress.json in the user-data folder: the level to start
// at (a build index), the furthest level reached (the level select offers every one up to it)
// and whether sound is on. The file is the only copy: every change reads it, changes it and
// saves it whole, so two games or a kill between changes lose nothing already saved.
class Progress {
  public:
    static constexpr const char* kFileName = "progress.json";

    int level = 0;
    int reached = 0;
    bool sound = true;

    // What the file holds; a missing or damaged file gives the defaults, and says so in one log
    // line unless `quiet`.
    static Progress load(bool quiet = false);
    // False, with one error log line, when it could not be written.
    bool save() const;

    // The level at `buildIndex` was won and the game goes on at `nextIndex`.
    static void recordWin(int buildIndex, int nextIndex);
    static void recordSound(bool on);

    std::string toJson() const;
    // False with the reason when `text` is not a progress file.
    static bool fromJson(const std::string& text, Progress& out, std::string& error);
};

}  // namespace game
