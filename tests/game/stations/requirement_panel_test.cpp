/*
 * Checks how a panel shows have/need counts as rows: rows already there are rewritten, missing
 * ones are added and surplus ones are destroyed. show() turns pairs such as 1 and 3 into records
 * and passes them on with a row step of 0.5, and shown() reads the live rows back. Comparing
 * instance ids is what tells a reused row from a new one bearing the same text.
 */
#include "game/stations/requirement_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/ui_widgets.h"
#include "support/test_support.h"

namespace {

// A panel with an empty row container, and a row template in the scene: a label on child 0, an
// icon on child 1.
struct RequirementPanelTest : ::testing::Test {
    engine::World world;
    engine::GameObject& panel = world.scene().createObject("Panel");
    engine::GameObject& rows = world.scene().createObject("Rows", &panel.transform());
    engine::GameObject& row = world.scene().createObject("Row");
    engine::ObjectTemplate rowTemplate;

    void SetUp() override {
        // The label has to be made first, since shown() reads the text through child 0 of each
        // row.
        world.scene().createObject("Label", &row.transform()).addComponent<engine::UIText>();
        world.scene().createObject("Icon", &row.transform()).addComponent<engine::SpriteRenderer>();
        rowTemplate.object.reset(&row);
        // Starts hidden, so that finding the panel active after the first showing proves that the
        // showing opened it.
        panel.setActive(false);
        world.frame(0.f);
    }

    static std::vector<game::Stack> records(const std::vector<std::pair<int, int>>& counts) {
        std::vector<game::Stack> out(counts.size());
        for (std::size_t i = 0; i < counts.size(); ++i) {
            out[i].setResourceCount(counts[i].first);
            out[i].setResourceBuildRequiredCount(counts[i].second);
        }
        return out;
    }
    void show(const std::vector<std::pair<int, int>>& counts) {
        game::RequirementPanel::show(panel, rows, rowTemplate, records(counts), 0.5f);
    }
    // The live rows, in order: each one's id, text and height.
    struct Shown {
        std::uint32_t id;
        std::string text;
        float y;
    };
    std::vector<Shown> shown() {
        std::vector<Shown> out;
        for (engine::Transform* r : rows.transform().children()) {
            engine::GameObject& o = r->gameObject();
            // A destroyed row can stay a child of the container until a frame has run, so its flag
            // decides here.
            if (o.isDestroyPending()) continue;
            out.push_back({o.instanceId(),
                           r->getChild(0)->gameObject().getComponent<engine::UIText>()->text,
                           r->localPosition().y});
        }
        return out;
    }
};

TEST_F(RequirementPanelTest, RowsShownAgainAreRewrittenAndOnlyTheMissingOnesAreMade) {
    show({{0, 5}, {1, 3}});
    EXPECT_TRUE(panel.activeSelf());
    const std::vector<Shown> first = shown();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].text, "0/5");
    EXPECT_EQ(first[1].text, "1/3");
    EXPECT_FLOAT_EQ(first[1].y, 0.5f);

    show({{2, 5}, {1, 3}, {0, 4}});
    const std::vector<Shown> grown = shown();
    ASSERT_EQ(grown.size(), 3u);
    EXPECT_EQ(grown[0].id, first[0].id);
    EXPECT_EQ(grown[1].id, first[1].id);
    EXPECT_EQ(grown[0].text, "2/5");
    EXPECT_EQ(grown[2].text, "0/4");
    // Height is index times step: the third row sits at 2 x 0.5 = 1.
    EXPECT_FLOAT_EQ(grown[2].y, 1.f);

    // Fewer records: the rows beyond them go, and a showing in the same frame ignores them.
    show({{3, 5}});
    show({{4, 5}});
    const std::vector<Shown> shrunk = shown();
    ASSERT_EQ(shrunk.size(), 1u);
    EXPECT_EQ(shrunk[0].id, first[0].id);
    EXPECT_EQ(shrunk[0].text, "4/5");
    // childCount() does not leave out pending rows as shown() does, so it is checked only after a
    // frame has carried out the destructions.
    world.frame(1.f / 60.f);
    EXPECT_EQ(rows.transform().childCount(), 1);
}

}  // namespace
