#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace app {

// The frame times of a run, in order, as the world was stepped: a window's vary from frame to
// frame, a headless run's are all the same. Kept (and written) run-length encoded, so a headless
// run's list is one entry however long it ran.
class FrameSteps {
  public:
    // The longest run a recording may describe, as sim's --frames.
    static constexpr long long kMaxFrames = 1'000'000'000'000;

    void add(float step);
    bool empty() const { return runs_.empty(); }
    long long count() const { return runs_.empty() ? 0 : runs_.back().end; }
    // The real time of the last frame: the frames' steps but the first's, which runs at time 0.
    double seconds() const;
    // The step of frame `frame` (from 0); `past` for a frame beyond the list.
    float at(long long frame, float past) const;
    // Frames from the first until the one whose real time reaches `seconds`, frames past the list
    // stepping by `past`: what --seconds runs.
    long long framesToReach(double seconds, float past) const;

    // A frame of its own as a number, several of the same step as [step, count].
    nlohmann::json toJson() const;
    // Reads the list written by toJson; each problem goes to `err` with its JSON pointer. Steps
    // may be 0 (a window's frame can take no measurable time) up to 1 s, as --dt.
    bool read(const nlohmann::json& list, const std::string& pointer,
              const std::function<void(const std::string&, const std::string&)>& err);

  private:
    struct Run {
        float step = 0.f;
        long long end = 0;  // one past the run's last frame
    };
    void append(float step, long long frames);
    std::vector<Run> runs_;
};

}  // namespace app
