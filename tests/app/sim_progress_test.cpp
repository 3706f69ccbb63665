#include "app/sim_progress.h"

#include <gtest/gtest.h>

#include <sstream>

namespace app {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// Wall time is handed in, so the marks are exact: nothing before 10 s, one line at each mark
// passed, and a frame that stalls past several marks prints once.
TEST(SimProgressTest, ALineAtEveryTenSecondsOfWallTimePassed) {
    const SimProgress::Clock::time_point start{};
    std::ostringstream out;
    SimProgress progress(out, 100'000, start);
    struct Step {
        long long frame;
        double gameTime;
        SimProgress::Clock::duration wall;
        std::string line;
    };
    const std::vector<Step> steps = {
        {0, 0.0, milliseconds(1), ""},
        {9'999, 166.6, milliseconds(9'999), ""},
        {19'999, 333.3, seconds(10),
         "stackfort sim: frame 20000 of 100000 (20%), game time 333.3 s, 2000 frames/s "
         "(33.3 game s per wall s)\n"},
        {20'000, 333.4, seconds(11), ""},
        {29'999, 500.0, seconds(35),
         "stackfort sim: frame 30000 of 100000 (30%), game time 500.0 s, 400 frames/s "
         "(6.7 game s per wall s)\n"},
        {30'999, 516.6, seconds(39), ""},
        {39'999, 666.7, seconds(40),
         "stackfort sim: frame 40000 of 100000 (40%), game time 666.7 s, 2000 frames/s "
         "(33.3 game s per wall s)\n"},
    };
    for (const Step& s : steps) {
        out.str("");
        progress.update(s.frame, s.gameTime, start + s.wall);
        EXPECT_EQ(out.str(), s.line) << "frame " << s.frame;
    }
}

}  // namespace
}  // namespace app
