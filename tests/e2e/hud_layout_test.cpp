#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>

#include "app/game_session.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/screen_ui.h"
#include "game/cameras/camera_movement.h"
#include "game/core/game_manager.h"
#include "game/core/hud_band.h"
#include "game/core/hud_clearance.h"

namespace {

constexpr float kDt = 1.f / 60.f;

bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// A level started at a phone's screen size, with what the HUD tests read of it.
class HudLayoutTest : public testing::TestWithParam<glm::vec2> {
  protected:
    void SetUp() override {
        was_ = engine::Camera::screenSize();
        engine::Camera::setScreenSize(GetParam());
    }
    void TearDown() override { engine::Camera::setScreenSize(was_); }

    void start(int level) {
        app::SessionOptions options;
        options.level = level;
        std::vector<std::string> errors;
        session = app::GameSession::start(options, errors);
        ASSERT_TRUE(session) << errors.front();
        world().frame(kDt);
        find("/Managers").getComponent<game::GameManager>()->StartGame();
        world().frame(kDt);
        band = game::HudBand::of(world().scene());
        ASSERT_TRUE(band);
        find("/Main Camera").getComponent<game::CameraMovement>()->setEnabled(false);
    }

    engine::World& world() { return session->world(); }
    engine::GameObject& find(const std::string& path) {
        engine::GameObject* o = world().scene().find(path);
        EXPECT_TRUE(o) << path;
        return *o;
    }
    engine::Camera& camera() { return *find("/Main Camera").getComponent<engine::Camera>(); }

    // The highest point on the screen of the catapult's shown panel rows.
    float panelTop() {
        float top = -std::numeric_limits<float>::max();
        for (const engine::Transform* row : find("/Catapult/Panel/Rows").transform().children())
            if (row->gameObject().activeInHierarchy())
                top = std::max(top, camera().worldToViewportPoint(row->position()).y);
        return top;
    }

    // Where a station's labels draw on the screen, in window pixels (y down).
    engine::Rect labelsRect(const std::string& station) {
        engine::Rect out;
        bool any = false;
        for (const auto& label : clearance(station).labels) {
            engine::Rect r;
            if (!label || !measurer_.worldRectOf(label->gameObject(), GetParam(), r)) continue;
            out = any ? engine::Rect{glm::min(out.min, r.min), glm::max(out.max, r.max)} : r;
            any = true;
        }
        EXPECT_TRUE(any) << station << " shows no labels";
        return out;
    }
    game::HudClearance& clearance(const std::string& station) {
        return *find(station).getComponent<game::HudClearance>();
    }
    // The band's edge in window pixels.
    float bandEdge() { return (1.f - band->bottom()) * GetParam().y; }

    // Moves the camera to `at` and draws frames until the labels have glided to where they
    // were settled; with `laidOut` false, one frame with the stations' labels left at their
    // places, so the test sees where they belong.
    void view(const glm::vec3& at, bool laidOut = true) {
        for (game::HudClearance* c : world().scene().findObjectsOfType<game::HudClearance>())
            c->setEnabled(laidOut);
        camera().transform().setPosition(at);
        world().frame(kDt);
        if (laidOut) settle();
    }
    // Half a second: longer than any glide of the labels.
    void settle() {
        for (int frame = 0; frame < 30; ++frame) world().frame(kDt);
    }

    // Where the game's camera stands while the player stands at `station`.
    glm::vec3 followView(const std::string& station) {
        return find(station).transform().position() +
               find("/Main Camera").getComponent<game::CameraMovement>()->offset;
    }

    // Level 2's workshop stands behind its sawmill. Backs the view off from over the sawmill
    // until the workshop's labels, under the HUD, would come down onto the sawmill's if they
    // were brought just below the band; `at` is then the view one step further.
    bool workshopOnSawmill(glm::vec3& at) {
        at = {find("/Sawmill").transform().position().x, camera().transform().position().y,
              camera().transform().position().z};
        bool collide = false;
        for (int step = 0; step < 200 && !collide; ++step, at.z += 0.1f) {
            view(at, false);
            const engine::Rect far = labelsRect("/Workshop"), near = labelsRect("/Sawmill");
            const float down = bandEdge() - far.min.y;
            const engine::Rect brought{{far.min.x, far.min.y + down},
                                       {far.max.x, far.max.y + down}};
            collide = down > 0.f && near.min.y > bandEdge() && overlaps(brought, near);
        }
        return collide;
    }

    // Whole on the screen and below the HUD.
    void expectWholeBelowTheHud(const engine::Rect& r, const std::string& what) {
        EXPECT_GE(r.min.x, 0.f) << what;
        EXPECT_LE(r.max.x, GetParam().x) << what;
        EXPECT_GE(r.min.y, bandEdge()) << what;
        EXPECT_LE(r.max.y, GetParam().y) << what;
    }

    std::unique_ptr<app::GameSession> session;
    game::HudBand* band = nullptr;

  private:
    glm::vec2 was_{0.f};
    engine::ScreenUi measurer_;
};

bool draws(const engine::GameObject& o) {
    const auto* image = o.getComponent<engine::UIImage>();
    const auto* text = o.getComponent<engine::UIText>();
    return (image && image->enabled()) || (text && text->enabled() && !text->text.empty());
}

// What the play panel draws hanging from the top of the screen: the rects whose own anchors, or
// an ancestor's, are on the top edge.
void hangingRects(const engine::GameObject& o, bool hanging,
                  std::vector<const engine::UIRect*>& out) {
    if (!o.activeSelf()) return;
    const auto* r = o.getComponent<engine::UIRect>();
    hanging = hanging || (r && r->anchorMin.y == 1.f && r->anchorMax.y == 1.f);
    if (r && hanging && draws(o)) out.push_back(r);
    for (const engine::Transform* child : o.transform().children())
        hangingRects(child->gameObject(), hanging, out);
}

// World labels keep below the band's edge, so the whole HUD must lie above it: a caption, bar or
// counter row left out of the band would cover the labels brought down beside it.
TEST_P(HudLayoutTest, TheBandHoldsEverythingTheHudDrawsAlongTheTop) {
    start(0);
    const float edge = (1.f - band->bottom()) * GetParam().y;
    std::vector<const engine::UIRect*> rects;
    hangingRects(find("/Canvas/UIPlay"), false, rects);
    std::set<std::string> names;
    for (const engine::UIRect* r : rects) {
        names.insert(r->gameObject().name);
        const engine::Rect at = engine::ScreenUi::rectOf(*r, GetParam());
        EXPECT_LE(at.max.y, edge + 0.5f)
            << r->gameObject().name << " reaches " << at.max.y << " px, the band " << edge;
    }
    // The caption, the castles' bar and the carried rows' counts were all looked at.
    for (const char* part : {"LevelText", "Fill", "Count"}) EXPECT_TRUE(names.count(part)) << part;
}

// The catapult seen from far enough back that its panel would stand under the HUD while the
// catapult itself shows below it: the panel comes down to just under the band, and goes back
// once the view leaves it room.
TEST_P(HudLayoutTest, AStationsPanelUnderTheHudIsBroughtJustBelowIt) {
    start(0);
    const glm::vec3 base = find("/Catapult").transform().position();
    const glm::vec3 home = find("/Catapult/Panel").transform().localPosition();
    const float limit = band->bottom();
    engine::Transform& eye = camera().transform();
    // Back off until the catapult's own base is a little below the band.
    glm::vec3 at{eye.position().x, eye.position().y, base.z};
    do {
        eye.setPosition(at);
        at.z -= 0.1f;
    } while (camera().worldToViewportPoint(base).y < limit - 0.04f);
    world().frame(kDt);
    settle();
    ASSERT_LT(camera().worldToViewportPoint(base).y, limit);
    EXPECT_NE(find("/Catapult/Panel").transform().localPosition(), home);
    EXPECT_LE(panelTop(), limit);
    EXPECT_GT(panelTop(), limit - 0.08f) << "brought down further than needed";

    view(followView("/Catapult"));
    EXPECT_EQ(find("/Catapult/Panel").transform().localPosition(), home);
    EXPECT_LT(panelTop(), limit);
    // With nothing pushing it, it keeps exactly to its place as the view moves: no trailing.
    for (int frame = 0; frame < 20; ++frame) {
        eye.setPosition(eye.position() + glm::vec3(0.05f, 0.f, 0.02f));
        world().frame(kDt);
        EXPECT_EQ(find("/Catapult/Panel").transform().localPosition(), home) << frame;
    }
}

// The view turned so far aside that the sawmill's labels would be cut by the screen's left edge:
// they come in whole, just inside it, and go back when the view leaves them room.
TEST_P(HudLayoutTest, LabelsAtTheScreensEdgeComeInWhole) {
    start(0);
    const glm::vec3 home = followView("/Sawmill");
    glm::vec3 at = home;
    do {
        at.x += 0.1f;
        view(at, false);
    } while (labelsRect("/Sawmill").min.x > -20.f);
    const engine::Rect natural = labelsRect("/Sawmill");
    ASSERT_GT(natural.max.x, 0.f) << "the labels are still partly on the screen";

    view(at);
    const engine::Rect r = labelsRect("/Sawmill");
    expectWholeBelowTheHud(r, "at the left edge");
    EXPECT_LT(r.min.x, 0.02f * GetParam().y) << "moved further than needed";
    EXPECT_NEAR(r.min.y, natural.min.y, 1.f) << "an edge moves labels sideways only";

    view(home);
    const engine::Rect back = labelsRect("/Sawmill");
    view(home, false);
    EXPECT_EQ(back, labelsRect("/Sawmill"));
}

// Held whole at the screen's left edge, the sawmill's labels are let go once the view has turned
// so far that they would draw wholly off it: they slide off after their station, over several
// frames, instead of vanishing at once.
TEST_P(HudLayoutTest, LabelsHeldAtTheEdgeSlideOffWithTheirStation) {
    start(0);
    glm::vec3 at = followView("/Sawmill");
    do {
        at.x += 0.1f;
        view(at, false);
    } while (labelsRect("/Sawmill").min.x > -20.f);
    const glm::vec3 held = at;
    // Further on until neither the station nor its labels are in the picture.
    const glm::vec3 base = find("/Sawmill").transform().position();
    int steps = 0;
    do {
        at.x += 0.1f;
        ++steps;
        view(at, false);
    } while (labelsRect("/Sawmill").max.x > 0.f || camera().worldToViewportPoint(base).x >= 0.f);
    const float gone = labelsRect("/Sawmill").min.x;

    view(held);
    ASSERT_GE(labelsRect("/Sawmill").min.x, 0.f) << "held whole at the edge";
    glm::vec3 eye = held;
    for (int step = 0; step < steps; ++step) {
        eye.x += 0.1f;
        camera().transform().setPosition(eye);
        world().frame(kDt);
    }
    float was = labelsRect("/Sawmill").min.x;
    EXPECT_GT(was, 0.5f * gone) << "popped off at once";
    const float way = was - gone;
    int frames = 0;
    for (; frames < 60 && was > gone + 0.5f; ++frames) {
        world().frame(kDt);
        const float now = labelsRect("/Sawmill").min.x;
        EXPECT_LE(now, was + 1e-3f) << "frame " << frames << ": it slides one way";
        EXPECT_LT(was - now, 0.25f * way) << "frame " << frames << ": a jump";
        was = now;
    }
    EXPECT_GE(frames, 5);
    EXPECT_NEAR(labelsRect("/Sawmill").min.x, gone, 0.5f) << "it ends with its station";
}

// The catapult itself under the HUD, its labels above the band's edge: they are brought down
// below it, where the player can read them, however high the station stands.
TEST_P(HudLayoutTest, AStationUnderTheHudShowsItsLabelsBelowIt) {
    start(0);
    const glm::vec3 base = find("/Catapult").transform().position();
    glm::vec3 at = followView("/Catapult");
    auto baseHeight = [&] { return camera().worldToViewportPoint(base).y; };
    do {
        at.z -= 0.1f;
        view(at, false);
    } while (baseHeight() < band->bottom() + 0.02f);
    ASSERT_LT(baseHeight(), 1.f) << "the catapult is still on the screen";
    ASSERT_LT(labelsRect("/Catapult").min.y, bandEdge()) << "its labels are under the HUD";

    view(at);
    expectWholeBelowTheHud(labelsRect("/Catapult"), "catapult");
}

// Level 2's workshop stands behind its sawmill. With the view backed off until the workshop's
// labels are under the HUD, bringing them just below it would put them on the sawmill's: the
// two are kept apart, both below the band, and stay put while the view does.
TEST_P(HudLayoutTest, TwoStationsInALineKeepTheirLabelsApart) {
    start(1);
    glm::vec3 at;
    ASSERT_TRUE(workshopOnSawmill(at))
        << "no view brings the workshop's labels down onto the sawmill's";

    view(at);
    const engine::Rect far = labelsRect("/Workshop"), near = labelsRect("/Sawmill");
    expectWholeBelowTheHud(far, "workshop");
    expectWholeBelowTheHud(near, "sawmill");
    EXPECT_FALSE(overlaps(far, near));

    // Settled afresh every frame, they stand still while the view does.
    for (int frame = 0; frame < 30; ++frame) world().frame(kDt);
    for (const auto& [station, was] : {std::pair{"/Workshop", far}, std::pair{"/Sawmill", near}}) {
        const engine::Rect now = labelsRect(station);
        EXPECT_NEAR(now.min.x, was.min.x, 0.05f) << station;
        EXPECT_NEAR(now.min.y, was.min.y, 0.05f) << station;
    }
}

// The same two stations, the view backing off a step at a time past where the workshop's labels,
// brought down below the HUD, meet the sawmill's: soon after, the workshop's labels change sides
// of the sawmill's, a move of about their own size. They slide there over several frames
// instead of leaping.
TEST_P(HudLayoutTest, LabelsTradingPlacesSlideThere) {
    start(1);
    glm::vec3 at;
    ASSERT_TRUE(workshopOnSawmill(at));
    glm::vec3 eye = at - glm::vec3(0.f, 0.f, 0.5f);
    view(eye);
    float trade = 0.f, leap = 0.f;
    int frames = 0;
    for (; eye.z < at.z + 1.5f; eye.z += 0.1f) {
        const glm::vec2 from = labelsRect("/Workshop").min;
        camera().transform().setPosition(eye);
        glm::vec2 was = from;
        float step = 0.f;
        int moving = 0;
        for (int frame = 0; frame < 30; ++frame) {
            world().frame(kDt);
            const glm::vec2 now = labelsRect("/Workshop").min;
            step = std::max(step, glm::length(now - was));
            moving += glm::length(now - was) > 0.5f;
            was = now;
        }
        // The view's step that moved the labels most is the trade.
        if (glm::length(was - from) > trade) {
            trade = glm::length(was - from);
            leap = step;
            frames = moving;
        }
    }
    ASSERT_GT(trade, 0.05f * GetParam().y) << "the labels never traded places";
    EXPECT_LT(leap, 0.3f * trade) << "a leap, not a slide";
    EXPECT_GE(frames, 5);
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, HudLayoutTest,
                         testing::Values(glm::vec2(540, 960), glm::vec2(1080, 1920)),
                         [](const testing::TestParamInfo<glm::vec2>& info) {
                             return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.y));
                         });

}  // namespace
