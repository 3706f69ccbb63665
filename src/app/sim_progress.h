#pragma once

#include <chrono>
#include <iosfwd>

namespace app {

// Where a long headless run has got to, so it does not look hung: a line about every `every` of
// wall time with the frame, the game time and the rate since the last line. It goes to stderr,
// since scripts read the summary line on stdout.
class SimProgress {
  public:
    using Clock = std::chrono::steady_clock;

    SimProgress(std::ostream& out, long long frames, Clock::time_point start,
                Clock::duration every = std::chrono::seconds(10));

    // After frame `frame` (counted from 0), at game time `gameTime` and wall time `now`. A frame
    // that passes several marks at once prints one line.
    void update(long long frame, double gameTime, Clock::time_point now);

  private:
    std::ostream& out_;
    long long frames_;
    Clock::duration every_;
    Clock::time_point nextAt_;
    Clock::time_point lastAt_;
    long long lastFrame_ = -1;
    double lastGameTime_ = 0;
};

}  // namespace app
