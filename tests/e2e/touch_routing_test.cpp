#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "app/game_session.h"
#include "app/scripted_input.h"
#include "engine/editor/debug_overlay.h"
#include "engine/platform/keyboard.h"
#include "support/test_support.h"

namespace {

using nlohmann::json;
using testing_support::TempDir;

// A portrait window; the inspector opens down its right-hand side (x 150 to 530 here).
constexpr glm::vec2 kScreen{540.f, 960.f};

struct DragCase {
    const char* name;
    bool inspectorOpen;
    // Shares of the screen: on a width of 540, x 0.7 is pixel 378, on the inspector, and x 0.2 is
    // pixel 108, to the left of it.
    json from, to;
    bool steers;
};

// How far the player walks while a script drags a finger, the way the screenshot command routes
// the script's input: F2 through the keyboard state, drags through the overlay to the game.
float walkedWhileDragging(const DragCase& c) {
    TempDir dir;
    json events = {{{"at", 0.3}, {"click", "/Canvas/UIStart/StartButton"}},
                   {{"at", 1.0}, {"until", 2.5}, {"drag", {c.from, c.to}}}};
    if (c.inspectorOpen) events.push_back({{"at", 0.1}, {"until", 0.2}, {"key", "F2"}});
    dir.write("script.json", json{{"events", events}});

    app::SessionOptions options;
    options.level = 0;
    std::vector<std::string> errors;
    auto session = app::GameSession::start(options, errors);
    EXPECT_TRUE(session) << errors.front();
    if (!session) return 0.f;
    engine::World& world = session->world();
    app::ScriptedInput input;
    EXPECT_TRUE(input.load((dir.path() / "script.json").string(), false, errors));
    engine::DebugOverlay overlay;
    input.setScreen(kScreen,
                    [&](const engine::InputEvent& e) { return overlay.takesPointer(e, kScreen); });
    input.attach(world);
    auto runUntil = [&](float realtime) {
        while (world.clock().realtimeSinceStartup < realtime) {
            world.frame(1.f / 60.f);
            overlay.followKeyboard(engine::Keyboard::of(world));
        }
    };
    runUntil(0.9f);
    EXPECT_EQ(overlay.inspectorOpen(), c.inspectorOpen) << c.name;
    const glm::vec3 before = world.scene().find("/Player")->transform().position();
    runUntil(2.6f);
    return glm::distance(world.scene().find("/Player")->transform().position(), before);
}

TEST(InspectorInputTest, DragsBesideTheOpenInspectorSteerAndDragsOnItDoNot) {
    // Where the finger goes down decides the whole drag: the third case starts at pixel 108,
    // crosses the inspector's edge at 150, ends at 432 and must still steer.
    const DragCase cases[] = {
        {"inspector shut, drag where it would be", false, {0.7, 0.6}, {0.7, 0.45}, true},
        {"inspector open, drag beside it", true, {0.2, 0.6}, {0.2, 0.45}, true},
        {"inspector open, drag that starts beside it and crosses it",
         true,
         {0.2, 0.6},
         {0.8, 0.6},
         true},
        {"inspector open, drag on it", true, {0.7, 0.6}, {0.7, 0.45}, false},
    };
    for (const DragCase& c : cases) {
        const float walked = walkedWhileDragging(c);
        if (c.steers)
            EXPECT_GT(walked, 1.f) << c.name;
        else
            EXPECT_LT(walked, 0.01f) << c.name;
    }
}

}  // namespace
