#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "app/run_summary.h"
#include "app/scripted_input.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "game/core/game_manager.h"
#include "game/core/guide.h"
#include "game/player/health.h"
#include "game/resources/stack_controller.h"
#include "support/test_support.h"

namespace {

constexpr float kDt = 1.f / 60.f;

// Level 1 played by the bot in this process, with the play panel's feedback read as it goes.
struct RoundFeelTest : ::testing::Test {
    std::unique_ptr<app::GameSession> session;
    app::ScriptedInput bot;
    void SetUp() override {
        app::SessionOptions options;
        options.level = 0;
        std::vector<std::string> errors;
        session = app::GameSession::start(options, errors);
        ASSERT_TRUE(session) << errors.front();
        bot.enableBot();
        bot.attach(world());
    }
    engine::World& world() { return session->world(); }
    engine::GameObject& find(const std::string& path) {
        engine::GameObject* o = world().scene().find(path);
        EXPECT_TRUE(o) << path;
        return *o;
    }
    const engine::UIText& text(const std::string& path) {
        return *find(path).getComponent<engine::UIText>();
    }
    game::StackController& stack() {
        return *find("/Player").getComponent<game::StackController>();
    }
};

TEST_F(RoundFeelTest, TheCounterShowsEachKindCarriedAndPopsAsItGrows) {
    const std::string wood = "/Canvas/UIPlay/Carried/Wood/Count";
    // The rows are made when the play panel first shows, at the start tap.
    while (!find("/Managers").getComponent<game::GameManager>()->IsGameStart()) world().frame(kDt);
    world().frame(kDt);
    const float restingSize = text(wood).fontSize;
    int before = 0;
    bool popped = false, shrank = false;
    for (int f = 0; f < 60 * 40; ++f) {
        world().frame(kDt);
        const int now = stack()._stack[0].resourceCount();
        ASSERT_EQ(text(wood).text, std::to_string(now)) << "frame " << f;
        if (now > before) popped = popped || text(wood).fontSize > restingSize;
        if (now < before) shrank = shrank || text(wood).fontSize < restingSize;
        before = now;
    }
    EXPECT_TRUE(popped);
    EXPECT_TRUE(shrank);
}

TEST_F(RoundFeelTest, TheWinPanelSaysHowLongTheRoundTookAndWhatWasFiredAndCarried) {
    int shots = 0, pickups = 0;
    engine::Audio::of(world()).played.subscribe(this, [&](const std::string& n) {
        shots += n == "shot";
        pickups += n == "pickup";
    });
    float startedAt = -1.f;
    while (!app::hasWon(world()) && world().clock().time < 200.f) {
        world().frame(kDt);
        if (startedAt < 0.f && find("/Managers").getComponent<game::GameManager>()->IsGameStart())
            startedAt = world().clock().time;
    }
    world().frame(kDt);
    ASSERT_TRUE(app::hasWon(world()));
    const int seconds = static_cast<int>(world().clock().time - kDt - startedAt);
    char expected[128];
    std::snprintf(expected, sizeof expected, "TIME %d:%02d\nSHOTS FIRED %d\nITEMS CARRIED %d",
                  seconds / 60, seconds % 60, shots, pickups);
    EXPECT_EQ(text("/Canvas/UIWin/Summary").text, expected);
    EXPECT_GT(shots, 0);
    EXPECT_GT(pickups, 0);
    engine::Audio::of(world()).played.unsubscribe(this);
}

TEST_F(RoundFeelTest, AKnockedOutPlayerIsToldTheSecondsToTheRespawn) {
    testing_support::runFrames(world(), 60, kDt);
    auto& health = *find("/Player").getComponent<game::Health>();
    ASSERT_GT(health.respawnDelay(), 1.f);
    EXPECT_EQ(text("/Canvas/UIPlay/Respawn").text, "");
    health.TakeDamage(health.GetHealth());
    world().frame(kDt);
    const int whole = static_cast<int>(std::ceil(health.respawnDelay() - kDt));
    EXPECT_EQ(text("/Canvas/UIPlay/Respawn").text,
              "KNOCKED OUT!\nBACK IN " + std::to_string(whole));
    // Every second of the wait is shown as it comes, down to 1.
    std::vector<int> shown;
    while (health.IsDead() && world().clock().time < 60.f) {
        const std::string& now = text("/Canvas/UIPlay/Respawn").text;
        const int left = std::stoi(now.substr(now.rfind(' ') + 1));
        if (shown.empty() || shown.back() != left) shown.push_back(left);
        world().frame(kDt);
    }
    std::vector<int> countdown;
    for (int s = whole; s >= 1; --s) countdown.push_back(s);
    EXPECT_EQ(shown, countdown);
    world().frame(kDt);
    EXPECT_EQ(text("/Canvas/UIPlay/Respawn").text, "");
    // A second knock-out counts down from the start again, not from where the first one ended.
    health.TakeDamage(health.GetHealth());
    world().frame(kDt);
    EXPECT_EQ(text("/Canvas/UIPlay/Respawn").text,
              "KNOCKED OUT!\nBACK IN " + std::to_string(whole));
}

// Only the picture shakes, for a moment after each piece falls; the hit shows its number.
TEST_F(RoundFeelTest, ALostPieceShakesTheViewBrieflyAndNotTheCamera) {
    float lastPieceAt = -1.f;
    engine::Audio::of(world()).played.subscribe(this, [&](const std::string& n) {
        if (n == "piece") lastPieceAt = world().clock().time;
    });
    auto& camera = *find("/Main Camera").getComponent<engine::Camera>();
    while (lastPieceAt < 0.f && world().clock().time < 100.f) {
        ASSERT_EQ(camera.shakeOffset, glm::vec3(0.f));
        world().frame(kDt);
    }
    ASSERT_GE(lastPieceAt, 0.f);
    world().frame(kDt);
    EXPECT_GT(glm::length(camera.shakeOffset), 0.f);
    // The hit that took the piece rises from the castle as the hit points it cost.
    const engine::GameObject* number = world().scene().find("/HitNumber");
    ASSERT_TRUE(number);
    EXPECT_EQ(number->getComponent<engine::UIText>()->text.rfind("-", 0), 0u);
    // A moment after the last piece fell, the view is still again.
    while (world().clock().time < lastPieceAt + 0.4f) world().frame(kDt);
    EXPECT_EQ(camera.shakeOffset, glm::vec3(0.f));
    engine::Audio::of(world()).played.unsubscribe(this);
}

// On the first level the guide shows the way to the centre, then to the station that takes what
// is carried, and once each step has been done it stays away.
TEST_F(RoundFeelTest, OnTheFirstLevelTheGuideLeadsToTheCentreThenTheStationThenLeaves) {
    const auto& guide = *find("/Canvas/UIPlay/Guide").getComponent<game::Guide>();
    std::vector<std::string> targets;
    bool shownAfterDelivery = false, delivered = false;
    int before = 0;
    for (int f = 0; f < 60 * 40; ++f) {
        world().frame(kDt);
        const int now = stack()._stack[0].resourceCount();
        delivered = delivered || now < before;
        before = now;
        const engine::GameObject* t = guide.target();
        EXPECT_EQ(find("/Canvas/UIPlay/Guide/Marker").activeSelf(), t != nullptr);
        if (t && (targets.empty() || targets.back() != t->name)) targets.push_back(t->name);
        shownAfterDelivery = shownAfterDelivery || (delivered && t);
    }
    EXPECT_EQ(targets, (std::vector<std::string>{"Sawmill", "Catapult"}));
    EXPECT_TRUE(delivered);
    EXPECT_FALSE(shownAfterDelivery);
}

// Later, the guide waits until the player has stood still a while, and goes when they move.
TEST(GuideTest, AfterTheFirstLevelItShowsOnlyWhileThePlayerStandsStill) {
    testing_support::TempDir dir;
    dir.write("script.json",
              nlohmann::json{{"events",
                              {{{"at", 0.2}, {"click", "/Canvas/UIStart/StartButton"}},
                               {{"at", 8.0}, {"until", 9.0}, {"stick", {0, 1}}}}}});
    app::SessionOptions options;
    options.level = 1;
    std::vector<std::string> errors;
    auto session = app::GameSession::start(options, errors);
    ASSERT_TRUE(session) << errors.front();
    app::ScriptedInput input;
    ASSERT_TRUE(input.load((dir.path() / "script.json").string(), false, errors));
    input.attach(session->world());
    engine::World& world = session->world();
    const auto& guide = *world.scene().find("/Canvas/UIPlay/Guide")->getComponent<game::Guide>();
    auto runUntil = [&](float t) {
        while (world.clock().realtimeSinceStartup < t) world.frame(kDt);
    };
    runUntil(5.0f);
    EXPECT_FALSE(guide.target());  // still for under 5 s since the start
    runUntil(5.4f);
    EXPECT_TRUE(guide.target());
    runUntil(8.3f);
    EXPECT_FALSE(guide.target());  // walking
}

}  // namespace
