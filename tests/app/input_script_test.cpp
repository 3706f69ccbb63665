#include "app/input_script.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/castles/castle_piece.h"
#include "support/test_support.h"

namespace {

using nlohmann::json;

json setLifeTime(float at, const std::string& ref, float value) {
    return {
        {"at", at},
        {"set",
         {{"ref", ref}, {"component", "CastlePiece"}, {"field", "lifeTime"}, {"value", value}}}};
}

struct Script {
    testing_support::TempDir dir;
    app::InputScript script;
    explicit Script(json events) {
        dir.write("script.json", json{{"events", std::move(events)}});
        std::vector<std::string> errors;
        EXPECT_TRUE(script.load((dir.path() / "script.json").string(), errors));
    }
};

// Events that come due in the same frame run in the order of the file, whatever their times.
TEST(InputScriptTest, EventsDueTogetherRunInFileOrder) {
    engine::World world;
    auto& piece = world.scene().createObject("Piece").addComponent<game::CastlePiece>();
    Script s({setLifeTime(0.5f, "/Piece", 1.f), setLifeTime(0.2f, "/Piece", 3.f),
              setLifeTime(2.f, "/Piece", 5.f)});
    s.script.apply(1.f);
    EXPECT_EQ(piece.lifeTime, 3.f);
    s.script.apply(1.5f);
    EXPECT_EQ(piece.lifeTime, 3.f);  // the last one is not due yet
    s.script.apply(2.f);
    EXPECT_EQ(piece.lifeTime, 5.f);
    EXPECT_EQ(s.script.failures(), 0);
}

// A path is looked up again once the hierarchy changed: an object created, moved or destroyed
// after an earlier event named its path is seen by the next event.
TEST(InputScriptTest, PathsFollowTheHierarchy) {
    engine::World world;
    engine::Scene& scene = world.scene();
    engine::GameObject& a = scene.createObject("A");
    engine::GameObject& c = scene.createObject("C");
    Script s({setLifeTime(1.f, "/A/Piece", 1.f), setLifeTime(2.f, "/A/Piece", 2.f),
              setLifeTime(3.f, "/A/Piece", 3.f), setLifeTime(3.f, "/C/Piece", 4.f),
              setLifeTime(4.f, "/C/Piece", 5.f)});
    s.script.apply(1.f);
    EXPECT_EQ(s.script.failures(), 1);  // nothing there yet

    engine::GameObject& o = scene.createObject("Piece", &a.transform());
    auto& piece = o.addComponent<game::CastlePiece>();
    s.script.apply(2.f);
    EXPECT_EQ(piece.lifeTime, 2.f);

    o.transform().setParent(&c.transform());
    s.script.apply(3.f);
    EXPECT_EQ(s.script.failures(), 2);  // gone from /A
    EXPECT_EQ(piece.lifeTime, 4.f);

    scene.destroy(o);
    s.script.apply(4.f);
    EXPECT_EQ(s.script.failures(), 3);
    EXPECT_EQ(piece.lifeTime, 4.f);
}

}  // namespace
