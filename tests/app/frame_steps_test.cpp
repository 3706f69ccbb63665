#include "app/frame_steps.h"

#include <gtest/gtest.h>

namespace {

app::FrameSteps stepsOf(const std::vector<float>& list) {
    app::FrameSteps steps;
    for (float s : list) steps.add(s);
    return steps;
}

// Written and read back, every frame has the step it was given, equal neighbours folded into
// one [step, count] entry.
TEST(FrameStepsTest, ReadsBackTheStepOfEveryFrame) {
    const std::vector<float> list = {0.f, 0.0166f, 0.0166f, 0.0166f, 0.1f, 0.f, 0.0166f};
    const app::FrameSteps written = stepsOf(list);
    EXPECT_EQ(written.toJson().dump(), "[0.0,[0.0166,3],0.1,0.0,0.0166]");
    app::FrameSteps read;
    ASSERT_TRUE(read.read(written.toJson(), "/frames",
                          [](auto&, auto& message) { ADD_FAILURE() << message; }));
    ASSERT_EQ(read.count(), static_cast<long long>(list.size()));
    for (std::size_t f = 0; f < list.size(); ++f)
        EXPECT_EQ(read.at(static_cast<long long>(f), 9.f), list[f]) << f;
    EXPECT_EQ(read.at(static_cast<long long>(list.size()), 9.f), 9.f);
    EXPECT_FLOAT_EQ(static_cast<float>(read.seconds()), 0.0166f * 4 + 0.1f);
}

// --seconds over recorded frames runs up to the first frame whose real time reaches it, also
// far into a long run of equal frames and past the end of the list.
TEST(FrameStepsTest, SecondsRunToTheFirstFrameThatReachesThem) {
    const float dt = 1.f / 60.f;
    app::FrameSteps even;
    even.add(0.f);
    for (int i = 0; i < 1199; ++i) even.add(dt);
    for (double seconds : {0.001, 1.0, 10.0, 12.345, 19.99, 25.0}) {
        const long long frames = even.framesToReach(seconds, dt);
        const double last = static_cast<double>(frames - 1) * dt;
        EXPECT_GE(last, seconds - 1e-6) << seconds;
        EXPECT_LT(last - dt, seconds - 1e-6) << seconds;
    }

    struct Case {
        double seconds;
        long long frames;
    };
    // Frames of no time do not move real time on; past the list, frames step by 0.25 s.
    const app::FrameSteps uneven = stepsOf({0.f, 0.5f, 0.f, 0.f, 0.5f});
    for (const Case& c :
         {Case{0.0, 1}, Case{0.5, 2}, Case{0.6, 5}, Case{1.0, 5}, Case{1.1, 6}, Case{1.5, 7}})
        EXPECT_EQ(uneven.framesToReach(c.seconds, 0.25f), c.frames) << c.seconds;
}

}  // namespace
