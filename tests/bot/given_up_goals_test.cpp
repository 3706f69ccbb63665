#include "bot/given_up_goals.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "bot/level_survey.h"

namespace {

// A pickup lying at (x, z), as a survey sees it.
bot::Source pickupAt(std::uint32_t id, float x, float z) {
    bot::Source s;
    s.id = id;
    s.spot.standAt = {x, 0.f, z};
    s.ready = 1;
    return s;
}

bool avoids(bot::GivenUpGoals& goals, const bot::LevelSurvey& survey, std::uint32_t id) {
    const auto avoided = goals.avoided(survey);
    return std::find(avoided.begin(), avoided.end(), id) != avoided.end();
}

// Given up behind a fence at (0, 20): passed over while it lies there, tried again once knocked
// elsewhere, and forgotten once gone, so an id the level hands out again starts afresh.
TEST(GivenUpGoalsTest, AvoidsASourceWhileItLiesWhereItWasGivenUp) {
    struct Step {
        const char* what;
        bool present;
        glm::vec2 at;
        bool avoided;
    };
    const Step steps[] = {
        {"where it was given up", true, {0.f, 20.f}, true},
        {"nudged a little", true, {0.5f, 20.3f}, true},
        {"gone from the level", false, {}, false},
        {"back where it was, after being forgotten", true, {0.f, 20.f}, false},
    };
    bot::GivenUpGoals goals;
    goals.add(7, {0.f, 0.f, 20.f});
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        bot::LevelSurvey survey;
        survey.addSource(pickupAt(8, 1.f, 20.f));
        if (step.present) survey.addSource(pickupAt(7, step.at.x, step.at.y));
        EXPECT_EQ(avoids(goals, survey, 7), step.avoided);
        EXPECT_FALSE(avoids(goals, survey, 8));
    }
    // Knocked 2 m away: in reach again, perhaps; given up anew where it now lies.
    bot::LevelSurvey moved;
    moved.addSource(pickupAt(9, 0.f, 18.f));
    goals.add(9, {0.f, 0.f, 20.f});
    EXPECT_FALSE(avoids(goals, moved, 9));
    goals.add(9, {0.f, 0.f, 18.f});
    EXPECT_TRUE(avoids(goals, moved, 9));
}

}  // namespace
