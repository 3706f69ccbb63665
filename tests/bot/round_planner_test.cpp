/*
 * Table-driven checks of how the bot chooses its next phase and goal from a level survey, with no
 * world or running game behind them. Small builders make needs and sources at fixed spots, and a
 * case row joins them with the wood carried, the player's position and an optional given-up id.
 * The parameterised test turns the row into a survey, asks a fresh planner for one plan and
 * compares phase and goal id. A separate test pins down which positions count as inside an area.
 */
#include "bot/round_planner.h"

#include <gtest/gtest.h>

#include "game/resources/resource_data.h"

namespace {

using bot::BotPhase;
using bot::Need;
using bot::Source;

// Needs, sources and carried stacks point at these two objects, so a kind is told apart here by
// its address and both must outlive the surveys.
const game::ResourceData wood, stone;

// A 2 × 2 area around (x, z) with its marker in the middle.
bot::Spot areaAt(float x, float z) {
    // Box corners first, then the marker: areaAt(0, 10) spans (-1, 0, 9) to (1, 2, 11) with its
    // marker at (0, 0, 10).
    return {{{x - 1.f, 0.f, z - 1.f}, {x + 1.f, 2.f, z + 1.f}}, {x, 0.f, z}};
}

// Ids: 1 the weapon station at (0, 10), 2 the tech building at (-6, 10), 10 the wood centre at
// (-5, 0), 11 a wood pickup at (3, 3), 12 the stone centre at (6, 0).
Need station(const game::ResourceData& kind, int missing, bool accepting = true) {
    // The sixth member stays at its default here; accepting = false stands for a station that is
    // firing and takes no items for now.
    return {1, areaAt(0, 10), &kind, missing, accepting};
}
// `built`: its rows are the feed that raises its level.
Need tech(const game::ResourceData& kind, int missing, bool built = false) {
    // Accepting is fixed to true, so in the levelling cases only `built` can hold the tech
    // building back.
    return {2, areaAt(-6, 10), &kind, missing, true, built};
}
// Still producing, so even with ready = 0 it counts as a way to get wood.
Source woodCentre(int ready) { return {10, areaAt(-5, 0), &wood, ready, true}; }
// One item and no production, unlike a centre.
Source woodPickup() { return {11, areaAt(3, 3), &wood, 1, false}; }
// With nothing ready, `producing` alone decides whether stone can be had: false makes the planner
// pass the stone need over, true sends the bot here to gather.
Source stoneCentre(int ready, bool producing) {
    return {12, areaAt(6, 0), &stone, ready, producing};
}

// Rows are filled by position, so a new member belongs at the end with a default, as `avoided`
// has; otherwise the existing rows shift. Only wood is ever carried.
struct Case {
    const char* what;
    std::vector<Need> needs;
    std::vector<Source> sources;
    int woodCarried;
    glm::vec3 player;
    BotPhase phase;
    std::uint32_t goal;  // 0: no goal
    std::uint32_t avoided = 0;
};

class RoundPlannerTest : public testing::TestWithParam<Case> {};

TEST_P(RoundPlannerTest, ChoosesPhaseAndGoal) {
    const Case& c = GetParam();
    // The generated test name holds just the row's index, so this trace is what tells a reader
    // which situation failed.
    SCOPED_TRACE(c.what);
    bot::LevelSurvey survey;
    // Needs go in as the row lists them, which matters where the planner falls back on the first
    // station.
    for (const Need& n : c.needs) survey.addNeed(n);
    for (const Source& s : c.sources) survey.addSource(s);
    // The last number is the most the stack holds: with 20 wanted and 15 carried the bot sets off,
    // while 6 of 10 keeps it gathering.
    survey.addCarried({&wood, c.woodCarried, 15});
    survey.addCarried({&stone, 0, 15});
    survey.setPlayerPosition(c.player);
    // The list has one entry even when nothing was given up; 0 matches none of the ids used here,
    // so it has no effect.
    const std::uint32_t avoided[] = {c.avoided};
    const bot::Plan plan = bot::RoundPlanner().plan(survey, avoided);
    EXPECT_EQ(plan.phase, c.phase) << bot::phaseName(plan.phase);
    EXPECT_EQ(plan.hasGoal, c.goal != 0);
    // Without a goal the id has no meaning, so it is compared only when the row names one.
    if (c.goal != 0) {
        EXPECT_EQ(plan.goalId, c.goal);
    }
}

// Outside the areas of all the needs and sources above, so standing here cannot count as having
// arrived.
const glm::vec3 atStart{0.f, 0.f, 0.f};
// On the station's marker. The carry and feed rows with 5 wood differ only in this position.
const glm::vec3 atStation{0.f, 0.f, 10.f};

// Distances are picked so that the nearest source is the wrong answer where another rule should
// win. From (-5, 0.5) the empty centre is 0.5 away and the ready pickup about 8.4, yet the pickup
// is chosen; from (3, 2) the pickup is 1 away but given up, so the centre about 8.2 away is. In
// the levelling row the tech building is listed first, and the firing station still comes before
// it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundPlannerTest,
    testing::Values(Case{"nothing to do", {}, {woodCentre(3)}, 0, atStart, BotPhase::Wait, 0},
                    Case{"empty hands go to the centre, even before it has made anything",
                         {station(wood, 5)},
                         {woodCentre(0)},
                         0,
                         atStart,
                         BotPhase::Gather,
                         10},
                    Case{"enough carried: carry it over",
                         {station(wood, 5)},
                         {woodCentre(9)},
                         5,
                         atStart,
                         BotPhase::Carry,
                         1},
                    Case{"standing in the area: feed",
                         {station(wood, 5)},
                         {woodCentre(9)},
                         5,
                         atStation,
                         BotPhase::Feed,
                         1},
                    Case{"not enough yet: keep gathering",
                         {station(wood, 10)},
                         {woodCentre(9)},
                         6,
                         atStart,
                         BotPhase::Gather,
                         10},
                    Case{"a full stack goes even when the station wants more",
                         {station(wood, 20)},
                         {woodCentre(9)},
                         15,
                         atStart,
                         BotPhase::Carry,
                         1},
                    Case{"some carried and no source left: bring what there is",
                         {station(wood, 5)},
                         {},
                         3,
                         atStart,
                         BotPhase::Carry,
                         1},
                    Case{"a firing station is waited by once its feed is gathered",
                         {station(wood, 5, false)},
                         {woodCentre(9)},
                         5,
                         atStart,
                         BotPhase::Wait,
                         1},
                    Case{"a station that takes items comes before one that fires",
                         {station(wood, 5, false), tech(wood, 3)},
                         {woodCentre(9)},
                         5,
                         atStart,
                         BotPhase::Carry,
                         2},
                    Case{"levelling a built tech building waits until the weapons need nothing",
                         {tech(wood, 3, true), station(wood, 5, false)},
                         {woodCentre(9)},
                         5,
                         atStart,
                         BotPhase::Wait,
                         1},
                    Case{"with no weapon to feed, a built tech building is levelled",
                         {tech(wood, 3, true)},
                         {woodCentre(9)},
                         5,
                         atStart,
                         BotPhase::Carry,
                         2},
                    Case{"a kind nobody makes yet is passed over for one that can be had",
                         {station(stone, 4), tech(wood, 3)},
                         {woodCentre(0), stoneCentre(0, false)},
                         0,
                         atStart,
                         BotPhase::Gather,
                         10},
                    Case{"a producing centre of the kind makes it obtainable",
                         {station(stone, 4)},
                         {woodCentre(5), stoneCentre(0, true)},
                         0,
                         atStart,
                         BotPhase::Gather,
                         12},
                    Case{"nothing obtainable: wait by the first station",
                         {station(stone, 4)},
                         {woodCentre(5)},
                         0,
                         atStart,
                         BotPhase::Wait,
                         1},
                    Case{"items lying ready beat a nearer centre that has none",
                         {station(wood, 5)},
                         {woodCentre(0), woodPickup()},
                         0,
                         {-5.f, 0.f, 0.5f},
                         BotPhase::Gather,
                         11},
                    Case{"a source given up on is passed over",
                         {station(wood, 5)},
                         {woodCentre(4), woodPickup()},
                         0,
                         {3.f, 0.f, 2.f},
                         BotPhase::Gather,
                         10,
                         11},
                    Case{"empty-handed with only a given-up source of the kind: try it again",
                         {station(wood, 5)},
                         {woodPickup()},
                         0,
                         atStart,
                         BotPhase::Gather,
                         11,
                         11},
                    Case{"carrying some with only a given-up source left: bring what there is",
                         {station(wood, 5)},
                         {woodPickup()},
                         3,
                         atStart,
                         BotPhase::Carry,
                         1,
                         11},
                    Case{"a need met only by a given-up source waits behind one that can be had",
                         {station(stone, 4), tech(wood, 3)},
                         {woodCentre(3), stoneCentre(2, true)},
                         0,
                         atStart,
                         BotPhase::Gather,
                         10,
                         12}),
    [](const testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

TEST(RoundPlannerAreaTest, InsideMeansWellWithinTheAreaAndOnItsMarker) {
    const bot::Spot centred = areaAt(0, 0);
    // Height 0 lies on the bottom face of the box and must still count as inside.
    EXPECT_TRUE(bot::RoundPlanner::inside(centred, {0.f, 0.f, 0.f}));
    EXPECT_TRUE(bot::RoundPlanner::inside(centred, {0.4f, 0.f, -0.4f}));
    // The box reaches x = 1, so 0.6 is within it but too far out, while 0.4 off on both axes still
    // passes.
    EXPECT_FALSE(bot::RoundPlanner::inside(centred, {0.6f, 0.f, 0.f}));
    EXPECT_FALSE(bot::RoundPlanner::inside(centred, {0.f, 0.f, 1.5f}));
    // A wide volume with its marker at the front: inside the volume is not enough.
    const bot::Spot front{{{-3.f, 0.f, -3.f}, {3.f, 2.f, 3.f}}, {0.f, 0.f, -2.f}};
    // This point is 2 from the nearest side of the box but 3 from the marker, so only the marker
    // rules it out; the next one is about 0.36 from the marker and passes.
    EXPECT_FALSE(bot::RoundPlanner::inside(front, {0.f, 0.f, 1.f}));
    EXPECT_TRUE(bot::RoundPlanner::inside(front, {0.3f, 0.f, -1.8f}));
}

}  // namespace
