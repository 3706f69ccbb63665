/*
 * Pins down how carried-resource records are looked up and what a fresh record and a fresh
 * settings asset contain. Lookup goes by name and takes the first match, while assets are compared
 * by pointer, so two assets may share a name and still differ.
 */
#include <gtest/gtest.h>

#include "game/resources/game_settings_data.h"
#include "game/resources/resource_data.h"
#include "game/resources/stack.h"

namespace {

TEST(StackRecordTest, LookupIsByExactNameInArrayOrder) {
    auto woodA = std::make_shared<game::ResourceData>();
    auto woodB = std::make_shared<game::ResourceData>();
    woodA->resourceName = woodB->resourceName = "Wood";
    std::vector<game::Stack> records(3);
    records[0]._resourceName = "Stone";
    records[1]._resourceName = "Wood";
    records[1]._resourceData = woodA;
    records[2]._resourceName = "Wood";
    records[2]._resourceData = woodB;
    // Two assets with one name are one kind for lookups...
    EXPECT_EQ(game::Stack::find(records, woodB->resourceName), &records[1]);
    // ...but two kinds where items are matched by asset.
    EXPECT_NE(records[1]._resourceData, woodB);
    EXPECT_EQ(game::Stack::find(records, "wood"), nullptr);
    EXPECT_EQ(game::Stack::find(records, ""), nullptr);

    game::Stack made(woodA, 5);
    EXPECT_EQ(made.resourceCount(), 5);
    EXPECT_EQ(made.resourceMaxCount(), 0);
    std::vector<game::Stack> withMade = {made};
    EXPECT_EQ(game::Stack::find(withMade, "Wood"), nullptr);  // a constructed record has no name
}

TEST(GameSettingsTest, ANewSettingsAssetHasTheQuietDefaults) {
    game::GameSettingsData s;
    // With scale 1 and no extra gap, stacked unit items keep their size and sit exactly one unit
    // apart.
    EXPECT_EQ(s.resourceStackedScale, glm::vec3(1.f));
    EXPECT_EQ(s.resourceHeightOffset, 0.f);
    EXPECT_FALSE(s.useAnimation);
    EXPECT_FALSE(s.scaleAnim || s.moveAnim || s.rotateAnim);
    EXPECT_EQ(s.tutorialCamFocusSpeed, 1.f);
    EXPECT_EQ(s.showAnimSpeed, 1.f);
}

}  // namespace
