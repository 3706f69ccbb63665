#include <gtest/gtest.h>

#include "game/stations/tech_build_controller.h"
#include "support/station_rig.h"

namespace {

using game::TechBuildController;
using station_rig::record;

struct TechBuildingTest : station_rig::StationRig {
    engine::UIText* label = nullptr;

    // Work records: 3 wood and no stone. With `levelling`, the work event raises the level as the
    // scene binds it.
    TechBuildController& building(bool built, bool levelling = true) {
        auto& t = addStation<TechBuildController>([&](TechBuildController& b) {
            auto& labelObject = world.scene().createObject("LevelLabel", &parts.root->transform());
            label = &labelObject.addComponent<engine::UIText>();
            label->text = "LEVEL ONE";
            b.levelText = label;
            b.setLevel(1);
            label->text = "LEVEL ONE";
            b._stackBuild = {record(wood, 2, built ? 2 : 0)};
            b._stackWork = {record(wood, 3), record(stone, 0)};
            b.isBuild = built;
            if (levelling) b._workEvent.add(b, "levelUP");
        });
        return t;
    }
    std::vector<int> required(const std::vector<game::Stack>& records) const {
        std::vector<int> out;
        for (const auto& r : records) out.push_back(r.resourceBuildRequiredCount());
        return out;
    }
};

TEST_F(TechBuildingTest, BuildingItGivesOneEffectTheBuildEventAndNoWork) {
    carry(wood, 3);
    TechBuildController& t = building(false);
    stayFor(t, 0.15f);
    ASSERT_TRUE(t.isBuild);
    EXPECT_FALSE(parts.blueprint->activeSelf());
    EXPECT_TRUE(parts.model->activeSelf());
    EXPECT_EQ(countLive("BuildEffect"), 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"build"}));
    EXPECT_FALSE(t.isFire);
    // The met build rows stay until the first work item replaces them; the step right after the
    // build has already started that hand-over.
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"2/2"}));
    EXPECT_FALSE(t.isWait);
    stayFor(t, 0.15f);
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"1/3", "0/0"}));
}

TEST_F(TechBuildingTest, EachFeedingRaisesTheLevelAndTheNeedsAndReopensAfterOneAndAHalfSeconds) {
    TechBuildController& t = building(true);
    EXPECT_EQ(label->text, "LEVEL ONE");  // the editor's text until the level changes
    carry(wood, 3);

    stayFor(t, 0.15f);
    EXPECT_EQ(t.level(), 2);
    EXPECT_EQ(label->text, "LEVEL 2");
    EXPECT_EQ(required(t._stackWork), (std::vector<int>{5, 2}));
    EXPECT_TRUE(t.isFire);
    EXPECT_FALSE(parts.panel->activeSelf());
    EXPECT_EQ(journal, (std::vector<std::string>{"build", "work"}));
    EXPECT_EQ(carried(wood), 0);

    carry(wood, 1);
    stayFor(t, 1.3f);  // still armed: nothing is taken
    EXPECT_EQ(carried(wood), 1);
    EXPECT_TRUE(t.isFire);
    idleFor(0.3f);
    EXPECT_FALSE(t.isFire);
    EXPECT_TRUE(parts.panel->activeSelf());
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"0/5", "0/2"}));
    EXPECT_EQ(parts.worker->currentStateName(), "Work");  // back to idle 2.0 s after it started
    idleFor(0.5f);
    EXPECT_EQ(parts.worker->currentStateName(), "Idle");

    carry(wood, 4);
    carry(stone, 2);
    stayFor(t, 0.15f);
    EXPECT_EQ(t.level(), 3);
    EXPECT_EQ(required(t._stackWork), (std::vector<int>{7, 4}));
    idleFor(1.5f);
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"0/7", "0/4"}));
}

TEST_F(TechBuildingTest,
       BuiltInTheEditorItOnlyTakesItsBuiltFormAndRaisesTheBuildEventWhenFirstFed) {
    TechBuildController& t = building(true, false);
    EXPECT_TRUE(parts.model->activeSelf());
    EXPECT_FALSE(parts.blueprint->activeSelf());
    EXPECT_EQ(countLive("BuildEffect"), 0);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(parts.panel->activeSelf());  // as the scene left it
    EXPECT_FALSE(t.isFire);

    carry(wood, 3);
    stayFor(t, 0.15f);
    EXPECT_EQ(journal, (std::vector<std::string>{"build", "work"}));
    EXPECT_TRUE(t.isFire);
    // Without levelUP bound, nothing reopens it: it stays armed.
    carry(wood, 3);
    stayFor(t, 2.f);
    EXPECT_TRUE(t.isFire);
    EXPECT_EQ(carried(wood), 3);
    EXPECT_EQ(t.level(), 1);
}

}  // namespace
