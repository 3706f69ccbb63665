/*
 * Turns per-frame calls into occasional progress lines. Calls before the next mark return without
 * touching any state, and a printed line becomes the base from which the next one measures its
 * rates.
 */
#include "app/sim_progress.h"

#include <cstdio>
#include <ostream>

namespace app {

SimProgress::SimProgress(std::ostream& out, long long frames, Clock::time_point start,
                         Clock::duration every)
    : out_(out), frames_(frames), every_(every), nextAt_(start + every), lastAt_(start) {}

void SimProgress::update(long long frame, double gameTime, Clock::time_point now) {
    if (now < nextAt_) return;
    const double wall = std::chrono::duration<double>(now - lastAt_).count();
    // `lastFrame_` starts at -1 because frames count from 0: a first line at frame 599 after 10 s
    // covers 600 frames, or 60 frames/s.
    const double framesPerSecond = static_cast<double>(frame - lastFrame_) / wall;
    const double gamePerWall = (gameTime - lastGameTime_) / wall;
    char line[200];
    std::snprintf(line, sizeof line,
                  "stackfort sim: frame %lld of %lld (%.0f%%), game time %.1f s, %.0f frames/s "
                  "(%.1f game s per wall s)\n",
                  frame + 1, frames_,
                  100.0 * static_cast<double>(frame + 1) / static_cast<double>(frames_), gameTime,
                  framesPerSecond, gamePerWall);
    out_ << line << std::flush;
    lastAt_ = now;
    lastFrame_ = frame;
    lastGameTime_ = gameTime;
    while (nextAt_ <= now) nextAt_ += every_;
}

}  // namespace app
