/*
 * Tests a station that is built from delivered items and then fed with more to fire. addStation()
 * creates it with two lists of records, one for building and one for each firing cycle; carry()
 * fills the player's stack, and stayFor() keeps the player inside while hand-overs run after a
 * short wait. Completing the build fires the station straight away, and it takes nothing more
 * until stopFire() reopens it for feeding. Events land in a shared journal, which some tests clear
 * so that they see only what follows.
 */
#include <gtest/gtest.h>

#include "game/stations/weapon_controller.h"
#include "support/station_rig.h"

namespace {

using game::WeaponController;
using station_rig::record;

struct WeaponStationTest : station_rig::StationRig {
    // The work list is filled in for a blueprint too, because completing the build moves straight
    // on to the work cycle.
    WeaponController& blueprint(std::vector<game::Stack> build, bool oneByOne = false) {
        return addStation<WeaponController>([&](WeaponController& w) {
            w._stackBuild = build;
            w._stackWork = {record(wood, 2), record(stone, 1)};
            w.isOneByOne = oneByOne;
        });
    }
    // The build record is already met, 2 of 2, to match isBuild. The active flag then decides
    // whether the station fires on creation or stays idle.
    WeaponController& builtStation(bool active) {
        return addStation<WeaponController>([&](WeaponController& w) {
            w._stackBuild = {record(wood, 2, 2)};
            w._stackWork = {record(wood, 2), record(stone, 1)};
            w.isBuild = true;
            w.isActive = active;
        });
    }
    std::vector<int> received(const std::vector<game::Stack>& records) const {
        std::vector<int> out;
        for (const auto& r : records) out.push_back(r.resourceCount());
        return out;
    }
};

// A requirement as the table writes it: kind 'W' wood or 'S' stone, needed, already received.
struct Need {
    char kind;
    int required, received = 0;
};

struct HandOverCase {
    const char* name;
    std::vector<Need> needs;
    bool oneByOne;
    int carryWood, carryStone;
    // How long the player stays: 0.15 s covers one pass for each kind, 1.0 s several.
    float seconds;
    std::vector<int> received;
    int leftWood, leftStone;
    bool built;
    std::vector<std::string> rows;  // while still a blueprint
};

struct BuildHandOverTest : WeaponStationTest, ::testing::WithParamInterface<HandOverCase> {};

// Build hand-overs for a player carrying wood and stone: what moves, and when.
TEST_P(BuildHandOverTest, TakesMatchingItemsUpToTheRequirement) {
    const HandOverCase& c = GetParam();
    std::vector<game::Stack> records;
    for (const Need& n : c.needs)
        records.push_back(record(n.kind == 'W' ? wood : stone, n.required, n.received));
    // All wood goes onto the stack before all stone, and both before the station exists, so
    // nothing is handed over early.
    carry(wood, c.carryWood);
    carry(stone, c.carryStone);
    WeaponController& w = blueprint(records, c.oneByOne);
    stayFor(w, c.seconds);
    EXPECT_EQ(received(w._stackBuild), c.received);
    EXPECT_EQ(carried(wood), c.leftWood);
    EXPECT_EQ(carried(stone), c.leftStone);
    // The per-kind counts and the list of carried items are kept separately, so both have to
    // shrink by the same number.
    EXPECT_EQ(static_cast<int>(stack->_addedResources.size()), c.leftWood + c.leftStone);
    EXPECT_EQ(w.isBuild, c.built);
    if (!c.built) {
        EXPECT_EQ(rowTexts(), c.rows);
    }
}

// With 1 of 3 wood already received, one pass moves only 2, leaving 8 of 10 and completing the
// build. One at a time, 5 wood end as 3 given and 2 kept, while the single stone leaves its record
// at 1/2 and the station unbuilt. A record needing 0 counts as met once another kind completes the
// build, but alone it leaves the station a blueprint.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildHandOverTest,
    ::testing::Values(HandOverCase{"OneByOneFirstHandOverTakesOneOfEachKind",
                                   {{'W', 3}, {'S', 2}},
                                   true,
                                   5,
                                   1,
                                   0.15f,
                                   {1, 1},
                                   4,
                                   0,
                                   false,
                                   {"1/3", "1/2"}},
                      HandOverCase{"OneByOneWoodStopsAtItsNeedAndStoneWhenThePlayerHasNone",
                                   {{'W', 3}, {'S', 2}},
                                   true,
                                   5,
                                   1,
                                   1.0f,
                                   {3, 1},
                                   2,
                                   0,
                                   false,
                                   {"3/3", "1/2"}},
                      HandOverCase{"OnePassMovesEveryMatchingItemUpToTheNeed",
                                   {{'W', 3, 1}},
                                   false,
                                   10,
                                   0,
                                   0.15f,
                                   {3},
                                   8,
                                   0,
                                   true,
                                   {}},
                      HandOverCase{"ARecordNeedingNothingStartsNoHandOverAndCountsAsMet",
                                   {{'W', 0}, {'S', 2}},
                                   false,
                                   3,
                                   2,
                                   1.0f,
                                   {0, 2},
                                   3,
                                   0,
                                   true,
                                   {}},
                      HandOverCase{"AStationNeedingNothingNeverBuilds",
                                   {{'W', 0}},
                                   false,
                                   3,
                                   0,
                                   1.0f,
                                   {0},
                                   3,
                                   0,
                                   false,
                                   {"0/0"}}),
    [](const ::testing::TestParamInfo<HandOverCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(WeaponStationTest, CompletingTheBuildArmsTheStationWithTwoEffectsAndEachEventOnce) {
    carry(wood, 2);
    WeaponController& w = blueprint({record(wood, 2)});
    // Puts one wood into the work record beforehand, so that finding zeros after the build shows
    // that firing cleared the counts.
    w._stackWork[0].setResourceCount(1);
    EXPECT_EQ(rowHeights(), (std::vector<float>{0.f}));
    stayFor(w, 0.15f);
    ASSERT_TRUE(w.isBuild);
    EXPECT_FALSE(parts.blueprint->activeSelf());
    EXPECT_TRUE(parts.model->activeSelf());
    // One effect belongs to the build and one to the firing that follows; a station created
    // already built shows only the second.
    EXPECT_EQ(countLive("BuildEffect"), 2);
    EXPECT_EQ(journal, (std::vector<std::string>{"build", "work"}));
    EXPECT_FALSE(parts.panel->activeSelf());
    EXPECT_TRUE(w.isFire);
    EXPECT_TRUE(w.isWork);
    EXPECT_EQ(received(w._stackWork), (std::vector<int>{0, 0}));
    EXPECT_EQ(parts.worker->currentStateName(), "Work");
    // Brackets the worker's two-second spell: still at work after 1.9 s, idle after another 0.2 s.
    idleFor(1.9f);
    EXPECT_EQ(parts.worker->currentStateName(), "Work");
    idleFor(0.2f);
    EXPECT_EQ(parts.worker->currentStateName(), "Idle");
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(WeaponStationTest, BuiltInTheEditorAndActiveItFiresAtCreation) {
    WeaponController& w = builtStation(true);
    // No item has been carried or delivered: being built and active is enough for the first
    // firing.
    EXPECT_TRUE(w.isFire);
    EXPECT_EQ(countLive("BuildEffect"), 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"build", "work"}));
    EXPECT_FALSE(parts.blueprint->activeSelf());
    EXPECT_TRUE(parts.model->activeSelf());
}

TEST_F(WeaponStationTest, BuiltInTheEditorButInactiveItNeverTakesAnything) {
    WeaponController& w = builtStation(false);
    carry(wood, 3);
    stayFor(w, 1.0f);
    EXPECT_FALSE(w.isFire);
    EXPECT_EQ(countLive("BuildEffect"), 0);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(carried(wood), 3);
}

TEST_F(WeaponStationTest, FiringTakesNothingAndStopFireOpensTheFeedPanel) {
    WeaponController& w = builtStation(true);
    carry(wood, 3);
    carry(stone, 1);
    // Enough for a full cycle is carried, so it is the firing state that keeps the items with the
    // player, not a shortage.
    stayFor(w, 1.0f);
    EXPECT_EQ(carried(wood), 3);
    EXPECT_EQ(received(w._stackWork), (std::vector<int>{0, 0}));

    w.stopFire();
    EXPECT_FALSE(w.isFire);
    EXPECT_TRUE(parts.panel->activeSelf());
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"0/2", "0/1"}));
    EXPECT_EQ(rowHeights(), (std::vector<float>{0.f, 1.f}));

    // Drops the events of the creation, so the check below sees this cycle's work event alone and
    // would catch a second build event.
    journal.clear();
    stayFor(w, 0.15f);
    EXPECT_TRUE(w.isFire);  // one pass per kind: 2 wood and the stone, the cycle is fed
    EXPECT_EQ(journal, (std::vector<std::string>{"work"}));
    // The counts are back at zero because a fed cycle resets them. The delivery shows in the
    // player's stack instead: 3 - 2 = 1 wood and no stone.
    EXPECT_EQ(received(w._stackWork), (std::vector<int>{0, 0}));
    EXPECT_EQ(carried(wood), 1);
    EXPECT_EQ(carried(stone), 0);
    EXPECT_EQ(countLive("BuildEffect"), 1);  // the creation's effect has expired; this cycle's
    EXPECT_FALSE(parts.panel->activeSelf());
}

TEST_F(WeaponStationTest, LeavingWhileAHandOverWaitsStillLetsItsPassRun) {
    carry(wood, 2);
    WeaponController& w = blueprint({record(wood, 5)});
    stayFor(w, 1.f / 60.f);
    // False means a hand-over has been started and its pass is still to come.
    ASSERT_FALSE(w.isWait);
    idleFor(0.03f);
    w.onTriggerExit(*playerCollider);
    // Leaving frees the flag at once but does not cancel the pending pass, which goes on to move
    // both wood after the player has gone.
    EXPECT_TRUE(w.isWait);
    EXPECT_EQ(carried(wood), 2);
    idleFor(0.1f);
    EXPECT_EQ(carried(wood), 0);
    EXPECT_EQ(received(w._stackBuild), (std::vector<int>{2}));
}

TEST_F(WeaponStationTest, AHandOverStartedOnReturnMovesNothingOnceTheFirstMetTheNeed) {
    carry(wood, 4);
    // The stone, which the player lacks, keeps the station a blueprint once the wood is met, so
    // the second pass finds a met record and not a finished station.
    WeaponController& w = blueprint({record(wood, 3), record(stone, 1)});
    stayFor(w, 1.f / 60.f);
    w.onTriggerExit(*playerCollider);
    stayFor(w, 1.f / 60.f);  // back within the wait: a second hand-over of wood starts
    // Both passes fall due in this time. The first takes 3 of the 4 wood; the second finds nothing
    // left to fill, so one wood stays with the player.
    idleFor(0.15f);
    EXPECT_EQ(received(w._stackBuild), (std::vector<int>{3, 0}));
    EXPECT_EQ(carried(wood), 1);
}

TEST_F(WeaponStationTest, EndOfLevelStopsTheStationWhateverTheOutcome) {
    for (bool isForWin : {true, false}) {
        SCOPED_TRACE(isForWin);
        WeaponController& w = blueprint({record(wood, 2)});
        // The journal outlasts each round, so it is emptied to keep the first outcome's stop event
        // out of the second check.
        journal.clear();
        w.stopFireAndWork(isForWin);
        EXPECT_FALSE(w.isActive || w.isFire || w.isWork);
        EXPECT_EQ(journal, (std::vector<std::string>{"stop"}));
        carry(wood, 2);
        // The player brings exactly what the blueprint needs, so an empty record can only come
        // from the station being stopped.
        stayFor(w, 0.5f);
        EXPECT_EQ(received(w._stackBuild), (std::vector<int>{0}));
        // Removing the station and emptying the stack gives the second outcome the same start as
        // the first.
        world.scene().destroy(*parts.root);
        stack->resetStack();
    }
}

TEST_F(WeaponStationTest, TheAreaMarkerSwellsWhileAStackIsInside) {
    WeaponController& w = blueprint({record(wood, 2)});
    w.onTriggerEnter(*playerCollider);
    idleFor(0.4f);
    // The marker widens by a tenth along x and keeps its y scale. The time given here and after
    // the exit is enough for each change to finish, hence the tight tolerance.
    EXPECT_NEAR(parts.area->transform().localScale().x, 1.1f, 1e-4f);
    EXPECT_NEAR(parts.area->transform().localScale().y, 1.0f, 1e-4f);
    w.onTriggerExit(*playerCollider);
    idleFor(0.2f);
    EXPECT_NEAR(parts.area->transform().localScale().x, 1.0f, 1e-4f);
}

}  // namespace
