#include "game/core/label_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Panel = game::LabelLayout::Panel;

// A 540 x 960 screen whose top 100 pixels the HUD takes.
const engine::Rect kFree{{0.f, 100.f}, {540.f, 960.f}};
constexpr float kGap = 4.f;

engine::Rect box(float x, float y, float w = 100.f, float h = 50.f) {
    return {{x, y}, {x + w, y + h}};
}

struct Case {
    std::string name;
    std::vector<Panel> panels;     // natural places and last frame's moves
    std::vector<glm::vec2> moves;  // this frame's moves, in the same order
};

// A panel at the right of or below another with the gap between them touches it.
bool apart(const engine::Rect& a, const engine::Rect& b) {
    return a.max.x + kGap <= b.min.x + 0.02f || b.max.x + kGap <= a.min.x + 0.02f ||
           a.max.y + kGap <= b.min.y + 0.02f || b.max.y + kGap <= a.min.y + 0.02f;
}

TEST(LabelLayoutTest, PanelsAreSettledWholeInTheFreeAreaAndApartByTheLeastMove) {
    const std::vector<Case> cases = {
        {"with room it stays", {{box(200, 400)}}, {{0, 0}}},
        {"past the left edge it comes in whole", {{box(-30, 400)}}, {{34, 0}}},
        {"past the right edge it comes in whole", {{box(500, 400)}}, {{-64, 0}}},
        {"under the HUD it comes down below it", {{box(200, 50)}}, {{0, 54}}},
        {"in a corner both ways", {{box(-10, 20)}}, {{14, 84}}},
        // The earlier keeps its place; the later goes down, its shortest way out.
        {"two in a column", {{box(200, 300)}, {box(210, 330)}}, {{0, 0}, {0, 24}}},
        {"two side by side", {{box(200, 300)}, {box(290, 300)}}, {{0, 0}, {14, 0}}},
        // Brought down from under the HUD onto the nearer station's panel, it then clears that
        // one by stepping aside rather than going all the way below it.
        {"the HUD pushes one onto another", {{box(200, 150)}, {box(205, 60)}}, {{0, 0}, {99, 44}}},
        // Pushed against the HUD it cannot go up, so it goes down although up is shorter.
        {"up is shut by the HUD", {{box(20, 110, 500)}, {box(20, 130, 500)}}, {{0, 0}, {0, 34}}},
        // At a near tie a panel keeps the side it took last frame; with no history, the nearer.
        {"a near tie without history", {{box(200, 300)}, {box(200, 302)}}, {{0, 0}, {0, 52}}},
        {"a near tie keeps its side",
         {{box(200, 300)}, {box(200, 302), {0, -56}}},
         {{0, 0}, {0, -56}}},
        // When its own place is free again it goes back, whatever it did before.
        {"room again", {{box(200, 300)}, {box(200, 500), {0, -56}}}, {{0, 0}, {0, 0}}},
    };
    game::LabelLayout layout;
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        layout.settle(c.panels, kFree, kGap);
        ASSERT_EQ(c.panels.size(), c.moves.size());
        std::vector<engine::Rect> at;
        for (std::size_t i = 0; i < c.panels.size(); ++i) {
            const Panel& p = c.panels[i];
            EXPECT_NEAR(p.offset.x, c.moves[i].x, 1e-3f) << "panel " << i;
            EXPECT_NEAR(p.offset.y, c.moves[i].y, 1e-3f) << "panel " << i;
            at.push_back({p.natural.min + p.offset, p.natural.max + p.offset});
            EXPECT_GE(at[i].min.x, kFree.min.x + kGap - 1e-3f);
            EXPECT_GE(at[i].min.y, kFree.min.y + kGap - 1e-3f);
            EXPECT_LE(at[i].max.x, kFree.max.x - kGap + 1e-3f);
            EXPECT_LE(at[i].max.y, kFree.max.y - kGap + 1e-3f);
            for (std::size_t j = 0; j < i; ++j) EXPECT_TRUE(apart(at[i], at[j])) << i << ", " << j;
        }
    }
}

// More panels than the screen holds: each still lies whole on the screen, on as little of the
// others as it can, and one larger than the free area keeps its top left corner in it.
TEST(LabelLayoutTest, WithoutRoomForAllEachStaysOnTheScreenCoveringTheLeast) {
    const engine::Rect strip{{0.f, 100.f}, {540.f, 220.f}};
    std::vector<Panel> panels = {
        {box(0, 120, 400, 80)}, {box(50, 120, 400, 80)}, {box(0, 100, 600, 200)}};
    game::LabelLayout layout;
    layout.settle(panels, strip, kGap);
    const engine::Rect second{panels[1].natural.min + panels[1].offset,
                              panels[1].natural.max + panels[1].offset};
    EXPECT_EQ(panels[0].offset, glm::vec2(4, 0));
    // The second cannot clear the first; it is pushed to the far side of the strip.
    EXPECT_GE(second.min.x, strip.min.x + kGap);
    EXPECT_LE(second.max.x, strip.max.x - kGap + 1e-3f);
    EXPECT_LE(second.max.y, strip.max.y - kGap + 1e-3f);
    EXPECT_NEAR(second.min.x, 136.f, 1e-3f) << "covers the first as little as it can";
    EXPECT_EQ(panels[2].natural.min + panels[2].offset, glm::vec2(4, 104));
}

}  // namespace
