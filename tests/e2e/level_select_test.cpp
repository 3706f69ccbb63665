/*
 * Plays the start screen's level buttons through a real game session. The fixture's buttons()
 * saves progress into a temporary user folder, starts a session on a level, runs one frame and
 * gathers the buttons found under the level select. The tests then check labels and colours, or
 * send a tap through the screen UI and see which level loads. The user data directory is shared by
 * the whole process, so the fixture swaps it before each test and restores it after. The button
 * pointers belong to the session's scene, and a further buttons() call replaces that session.
 */
#include "game/core/level_select.h"

#include <gtest/gtest.h>

#include "app/game_session.h"
#include "engine/core/game_object.h"
#include "engine/platform/user_data.h"
#include "engine/ui/screen_ui.h"
#include "game/core/progress.h"
#include "support/test_support.h"

namespace {

using testing_support::TempDir;

constexpr glm::vec2 kPhone{540.f, 960.f};

struct LevelSelectTest : ::testing::Test {
    TempDir user;
    // Read while the fixture is constructed, which is before SetUp points the directory at the
    // temporary folder.
    std::filesystem::path previous = engine::UserData::directory();
    std::unique_ptr<app::GameSession> session;
    void SetUp() override { engine::UserData::setDirectory(user.path()); }
    void TearDown() override {
        // The session ends while the directory is still the temporary one, so its teardown runs
        // before the old folder is back in place.
        session.reset();
        engine::UserData::setDirectory(previous);
    }
    std::vector<engine::GameObject*> buttons(int level, int reached) {
        game::Progress saved;
        saved.reached = reached;
        saved.save();
        app::SessionOptions options;
        options.level = level;
        std::vector<std::string> errors;
        session = app::GameSession::start(options, errors);
        EXPECT_TRUE(session) << (errors.empty() ? "" : errors.front());
        session->world().frame(1.f / 60.f);
        std::vector<engine::GameObject*> out;
        engine::Transform& row =
            session->world().scene().find("/Canvas/UIStart/LevelSelect")->transform();
        // Children without a UIButton are passed over, and child order is kept, so index i in the
        // result stands for build index i.
        for (int i = 0; i < row.childCount(); ++i)
            if (row.getChild(i)->gameObject().getComponent<engine::UIButton>())
                out.push_back(&row.getChild(i)->gameObject());
        return out;
    }
};

TEST_F(LevelSelectTest, OneButtonPerLevelReachedWithTheRunningOneHighlighted) {
    struct Case {
        int level, reached;
        std::size_t buttons;  // 0: one for every level there is
    };
    // Levels count from 0 and the larger of the two numbers decides: reached 2 gives three
    // buttons, and so does running level 2 with reached 0.
    for (const Case c :
         {Case{0, 0, 1}, Case{0, 2, 3}, Case{1, 2, 3}, Case{2, 0, 3}, Case{0, 99, 0}}) {
        const auto found = buttons(c.level, c.reached);
        const auto& select = *session->world()
                                  .scene()
                                  .find("/Canvas/UIStart/LevelSelect")
                                  ->getComponent<game::LevelSelect>();
        // A furthest level past the build list offers the levels there are.
        const std::size_t expected =
            c.buttons ? c.buttons : static_cast<std::size_t>(select.levelsOffered());
        ASSERT_EQ(found.size(), expected) << c.level << " " << c.reached;
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i]->getComponentInChildren<engine::UIText>()->text,
                      std::to_string(i + 1));
            EXPECT_EQ(found[i]->getComponent<engine::UIImage>()->color,
                      static_cast<int>(i) == c.level ? select.currentColor : select.color);
        }
    }
}

// Big enough for a thumb on a small phone, and a tap on one loads its level.
TEST_F(LevelSelectTest, AButtonIsTouchSizedAndATapLoadsItsLevel) {
    const auto found = buttons(0, 2);
    ASSERT_EQ(found.size(), 3u);
    engine::ScreenUi ui;
    engine::Scene& scene = session->world().scene();
    for (engine::GameObject* b : found) {
        const engine::Rect r = engine::ScreenUi::rectOf(*b->getComponent<engine::UIRect>(), kPhone);
        EXPECT_GE(r.size().x, 48.f);
        EXPECT_GE(r.size().y, 48.f);
    }
    const glm::vec2 at =
        engine::ScreenUi::rectOf(*found[2]->getComponent<engine::UIRect>(), kPhone).center();
    // A tap is a press and a release at the same point, and the UI must report both as handled.
    for (auto type : {engine::InputEvent::Type::PointerDown, engine::InputEvent::Type::PointerUp}) {
        engine::InputEvent e;
        e.type = type;
        e.x = at.x;
        e.y = at.y;
        e.normalizedX = at.x / kPhone.x;
        e.normalizedY = at.y / kPhone.y;
        EXPECT_TRUE(ui.handle(e, scene, kPhone));
    }
    // The load is checked only after another frame; found may point into the old scene by then.
    session->world().frame(1.f / 60.f);
    EXPECT_EQ(session->world().scene().buildIndex(), 2);
}

}  // namespace
