#include "app/input_recorder.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/input_script.h"
#include "engine/core/world.h"
#include "engine/platform/keyboard.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_widgets.h"
#include "support/test_support.h"

namespace {

// A stick and two same-named buttons, and what the game saw of them each frame.
struct Rig {
    engine::World world;
    engine::VirtualJoystick& stick;
    engine::UIButton* buttons[2];
    struct Seen {
        glm::vec2 stick;
        bool space;
        std::string clicked;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    engine::Connection clicks;

    Rig() : stick(world.scene().createObject("Stick").addComponent<engine::VirtualJoystick>()) {
        engine::GameObject& panel = world.scene().createObject("Panel");
        for (auto*& b : buttons)
            b = &world.scene()
                     .createObject("Button", &panel.transform())
                     .addComponent<engine::UIButton>();
        clicks = world.module<engine::UiInput>()->clicked.connect(
            [this](engine::UIButton& b) { seen.back().clicked += b.gameObject().indexedPath(); });
    }

    // Runs `frames` frames with `drive` at each one's input stage.
    void run(int frames, const std::function<void(int)>& drive) {
        for (int f = 0; f < frames; ++f) {
            seen.push_back({});
            world.onInputStage = [&] { drive(f); };
            world.frame(1.f / 60.f);
            seen.back().stick = stick.value();
            seen.back().space = engine::Keyboard::of(world).getKey("Space");
        }
    }
};

// A push past the stick's reach whose value, pushed again, is cut once more to another value:
// rounding leaves the length of some cut values a little above 1.
glm::vec2 pushThatCutsTwice(engine::VirtualJoystick& stick) {
    for (int i = 1; i < 100000; ++i) {
        const glm::vec2 push(3.f, 0.0007f * static_cast<float>(i));
        stick.setInput(push);
        const glm::vec2 value = stick.value();
        stick.setInput(value);
        if (stick.value() != value) return push;
    }
    ADD_FAILURE() << "no push found whose value is cut again";
    return {1.f, 0.f};
}

// What a run gave the game (the second of two same-named buttons clicked, a key held, the stick
// at a value a second cut would move, then let go) is what the game sees, frame by frame, when
// the recording alone plays.
TEST(InputRecorderTest, ARecordingGivesTheGameTheSameInputOnTheSameFrames) {
    Rig recorded;
    const glm::vec2 push = pushThatCutsTwice(recorded.stick);
    recorded.stick.release();
    testing_support::TempDir dir;
    const auto file = dir.path() / "recording.json";
    app::InputRecorder recorder(recorded.world, file.string());
    recorded.run(8, [&](int f) {
        auto& keys = engine::Keyboard::of(recorded.world);
        if (f == 2) recorded.buttons[1]->click();
        if (f >= 2 && f < 5) recorded.stick.setInput(push);
        if (f == 5) recorded.stick.release();
        keys.setHeld("Space", f >= 3 && f < 6);
        recorder.observe();
    });

    ASSERT_TRUE(recorder.save());
    app::InputScript script;
    std::vector<std::string> errors;
    ASSERT_TRUE(script.load(file.string(), errors)) << errors.front();
    Rig replayed;
    replayed.run(8, [&](int) { script.apply(replayed.world.clock().realtimeSinceStartup); });

    EXPECT_EQ(script.failures(), 0);
    ASSERT_EQ(replayed.seen.size(), recorded.seen.size());
    for (std::size_t f = 0; f < recorded.seen.size(); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        EXPECT_TRUE(replayed.seen[f] == recorded.seen[f]);
        EXPECT_EQ(replayed.seen[f].clicked, recorded.seen[f].clicked);
    }
    EXPECT_EQ(recorded.seen[2].clicked, "/Panel/Button[1]");
}

}  // namespace
