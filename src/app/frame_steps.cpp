/*
 * Keeps the step of each frame as runs of equal steps and answers questions about time and frame
 * counts from them. Each run stores the cumulative index one past its last frame, so steps 0.02,
 * 0.02, 0.02, 0.01, 0.01 become ends 3 and 5, and the last end is the total. append() keeps the
 * ends ascending, which the search in at() relies on. Frame 0 runs at time 0, so its step adds
 * nothing to the elapsed time.
 */
#include "app/frame_steps.h"

#include <algorithm>
#include <cmath>

#include "app/exact_number.h"

namespace app {

namespace {

bool isStep(const nlohmann::json& v) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    return d >= 0.0 && d <= 1.0;  // also false for NaN
}

// As a script's event times: a frame within a microsecond of the goal has reached it.
constexpr double kReached = 1e-6;

}  // namespace

void FrameSteps::append(float step, long long frames) {
    // The comparison is exact: steps that differ in the last bit start a new run, so no frame's
    // step is altered by merging.
    if (!runs_.empty() && runs_.back().step == step)
        runs_.back().end += frames;
    else
        runs_.push_back({step, count() + frames});
}

void FrameSteps::add(float step) { append(step, 1); }

double FrameSteps::seconds() const {
    double time = 0.0;
    // Starting at 1 leaves out the first frame: one run of 0.02 ending at 3 gives 2 * 0.02 = 0.04
    // s.
    long long begin = 1;
    for (const Run& r : runs_) {
        if (r.end > begin) time += static_cast<double>(r.end - begin) * r.step;
        begin = std::max(begin, r.end);
    }
    return time;
}

float FrameSteps::at(long long frame, float past) const {
    // Finds the first run whose end lies beyond `frame`. With ends 3 and 5, frame 2 is in the
    // first run and frame 3 in the second.
    const auto run = std::upper_bound(runs_.begin(), runs_.end(), frame,
                                      [](long long f, const Run& r) { return f < r.end; });
    return run == runs_.end() ? past : run->step;
}

// Returns a count, one more than the index of the frame that reaches the goal. For 0.1 s at a step
// of 0.02 the goal is 0.099999, the division gives just under 5, and frame 5 makes 6 frames.
// Without the tolerance, 0.02 as a float is slightly small, the quotient passes 5 and a seventh
// frame would run.
long long FrameSteps::framesToReach(double seconds, float past) const {
    const double goal = seconds - kReached;
    // The first frame runs at time 0, whatever its step.
    if (goal <= 0.0) return 1;
    double time = 0.0;   // real time of frame `last`
    long long last = 0;  // the last frame counted
    // The frame of a run of `step` ending before `end` that reaches the goal, if one does.
    auto reachIn = [&](float step, long long end) -> long long {
        // No frame of this run comes after `last`, as with a first run that holds only frame 0.
        if (end <= last + 1) return -1;
        if (step > 0.f) {
            // At least one frame on, because `last` itself has already been counted. A step of 0
            // skips the division, as its frames add no time.
            const double more = std::max(std::ceil((goal - time) / step), 1.0);
            if (more < static_cast<double>(end - last)) return last + static_cast<long long>(more);
        }
        time += static_cast<double>(end - 1 - last) * step;
        last = end - 1;
        return -1;
    };
    for (const Run& r : runs_)
        if (const long long frame = reachIn(r.step, r.end); frame >= 0) return frame + 1;
    // When the list falls short, the rest is stepped by `past`. A `past` of 0 makes the quotient
    // infinite, so it is capped at 1e15 before the conversion to long long, which could not hold
    // it.
    const double more = std::max(std::ceil((goal - time) / past), 1.0);
    return std::min(last + static_cast<long long>(std::min(more, 1e15)) + 1, kMaxFrames);
}

nlohmann::json FrameSteps::toJson() const {
    nlohmann::json list = nlohmann::json::array();
    long long begin = 0;
    for (const Run& r : runs_) {
        // Turns the cumulative ends back into lengths: ends 3 and 5 are written as counts 3 and 2.
        const long long frames = r.end - begin;
        if (frames == 1)
            list.push_back(exactNumber(r.step));
        else
            list.push_back({exactNumber(r.step), frames});
        begin = r.end;
    }
    return list;
}

bool FrameSteps::read(const nlohmann::json& list, const std::string& pointer,
                      const std::function<void(const std::string&, const std::string&)>& err) {
    // Cleared before the checks, so a refused list leaves no frames rather than those of an
    // earlier read.
    runs_.clear();
    if (!list.is_array()) {
        err(pointer, "expected a list of frame times in seconds");
        return false;
    }
    bool ok = true;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& item = list[i];
        const std::string p = pointer + "/" + std::to_string(i);
        if (isStep(item)) {
            append(item.get<float>(), 1);
            continue;
        }
        const bool pair = item.is_array() && item.size() == 2;
        if (!pair || !isStep(item[0])) {
            err(pair ? p + "/0" : p,
                "expected a frame time in seconds from 0 to 1, or [seconds, count] for count "
                "frames of it");
            ok = false;
            continue;
        }
        // A count past what a long long holds reads back negative (C++20 wraps it), so is
        // refused too.
        const nlohmann::json& frames = item[1];
        // A count written as 3.0 is not an integer to the JSON library; it becomes 0 here and
        // fails the range test.
        const long long n = frames.is_number_integer() ? frames.get<long long>() : 0;
        if (n < 1 || n > kMaxFrames) {
            err(p + "/1", "expected a count of frames, a whole number from 1 to " +
                              std::to_string(kMaxFrames));
            ok = false;
        } else if (n > kMaxFrames - count()) {
            err(p + "/1", "the frames come to more than " + std::to_string(kMaxFrames));
            ok = false;
        } else {
            append(item[0].get<float>(), n);
        }
    }
    // Reading goes on after a problem so that the later ones are reported too, but a partly read
    // list is not kept.
    if (!ok) runs_.clear();
    return ok;
}

}  // namespace app
