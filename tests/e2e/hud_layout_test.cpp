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

namespace {

constexpr float kDt = 1.f / 60.f;

// Level 1 started, at a phone's screen size, with what the HUD tests read of it.
class HudLayoutTest : public testing::TestWithParam<glm::vec2> {
  protected:
    void SetUp() override {
        was_ = engine::Camera::screenSize();
        engine::Camera::setScreenSize(GetParam());
        app::SessionOptions options;
        options.level = 0;
        std::vector<std::string> errors;
        session = app::GameSession::start(options, errors);
        ASSERT_TRUE(session) << errors.front();
        world().frame(kDt);
        find("/Managers").getComponent<game::GameManager>()->StartGame();
        world().frame(kDt);
        band = game::HudBand::of(world().scene());
        ASSERT_TRUE(band);
    }
    void TearDown() override { engine::Camera::setScreenSize(was_); }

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

    std::unique_ptr<app::GameSession> session;
    game::HudBand* band = nullptr;

  private:
    glm::vec2 was_{0.f};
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
    find("/Main Camera").getComponent<game::CameraMovement>()->setEnabled(false);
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
    ASSERT_LT(camera().worldToViewportPoint(base).y, limit);
    EXPECT_NE(find("/Catapult/Panel").transform().localPosition(), home);
    EXPECT_LE(panelTop(), limit);
    EXPECT_GT(panelTop(), limit - 0.08f) << "brought down further than needed";

    eye.setPosition({at.x, at.y, base.z - 5.f});
    world().frame(kDt);
    EXPECT_EQ(find("/Catapult/Panel").transform().localPosition(), home);
    EXPECT_LT(panelTop(), limit);
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, HudLayoutTest,
                         testing::Values(glm::vec2(540, 960), glm::vec2(1080, 1920)),
                         [](const testing::TestParamInfo<glm::vec2>& info) {
                             return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.y));
                         });

}  // namespace
