#include "e2e/level_round.h"

#include <gtest/gtest.h>

namespace level_round_test {
namespace {

using json = nlohmann::json;

int carried(const json& dump, const std::string& kind) {
    for (const json& s : LevelRound::fields(dump, "/Player", "StackController")["_stack"])
        if (s["_resourceName"] == kind) return s["_resourceCount"].get<int>();
    return 0;
}

int hitPoints(const json& dump, const std::string& castle) {
    return LevelRound::fields(dump, castle, "Health")["_hitPoints"].get<int>();
}

bool active(const json& dump, const std::string& path) {
    const json* o = LevelRound::object(dump, path);
    return o && (*o)["activeInHierarchy"].get<bool>();
}

const json& centre(const json& dump, const std::string& path) {
    return LevelRound::fields(dump, path, "ResourceController");
}

// A hand-over from a centre between two dumps: its grid count fell while the stack grew.
bool handedOver(const json& before, const json& after, const std::string& path,
                const std::string& kind) {
    return centre(after, path)["spawnCount"] < centre(before, path)["spawnCount"] &&
           carried(after, kind) > carried(before, kind);
}

bool built(const json& dump, const std::string& station, const std::string& type) {
    return LevelRound::fields(dump, station, type)["isBuild"].get<bool>();
}

// A shot on its way: a projectile well above the ground, past the station towards the castles.
bool shotInFlight(const json& dump, float stationZ) {
    for (const json& o : dump["objects"])
        if (o["path"].get<std::string>().rfind("/Projectiles/", 0) == 0 &&
            o["position"][1].get<float>() > 3.f && o["position"][2].get<float>() > stationZ)
            return true;
    return false;
}

// Breakable pieces still standing: the castle's list empties in order as they are knocked off.
int standingPieces(const json& dump, const std::string& castle) {
    int n = 0;
    for (const json& p : LevelRound::fields(dump, castle, "CastleController")["pieces"])
        n += p.is_null() ? 0 : 1;
    return n;
}

int thrownPickups(const json& dump) {
    int n = 0;
    for (const json& o : dump["objects"]) n += o["name"] == "ThrownPickup" ? 1 : 0;
    return n;
}

// What every round shares once the castles are down: the win in the trace, nothing went wrong
// on the way, and the win panel alone on screen.
void expectWonCleanly(const LevelRound& round, const std::vector<std::string>& castles) {
    const json* finished = round.finished();
    ASSERT_NE(finished, nullptr);
    EXPECT_TRUE((*finished)["complete"].get<bool>());
    EXPECT_EQ((*finished)["score"].get<double>(), 100.0);
    for (const json& e : round.trace())
        if (e["type"] == "log" && e["severity"] == "error") ADD_FAILURE() << e["text"];

    const json& end = round.dumps().back();
    for (const std::string& c : castles) {
        EXPECT_EQ(hitPoints(end, c), 0) << c;
        EXPECT_FALSE(active(end, c + "/TargetPoint")) << c;
        // The collapse hands the rubble to physics.
        const json& rubble = LevelRound::fields(end, c, "CastleController")["piecesDestroy"];
        ASSERT_FALSE(rubble.empty()) << c;
        // Falling under physics, or already frozen where it came to rest without its body.
        bool released = true;
        for (const json& comp : (*LevelRound::object(end, rubble[0]["ref"]))["components"])
            if (comp["type"] == "Rigidbody") released = !comp["fields"]["isKinematic"].get<bool>();
        EXPECT_TRUE(released) << c;
    }
    EXPECT_TRUE(active(end, "/Canvas/UIWin"));
    for (const char* panel : {"/Canvas/UIStart", "/Canvas/UIPlay", "/Canvas/UILose"})
        EXPECT_FALSE(active(end, panel)) << panel;
}

// The player's stick alone, from the start button: walk to the sawmill and wait there for its
// wood, carry it to the catapult, which builds and fires, and feed it until the castle is rubble.
TEST(LevelRoundTest, LevelOnePlayedWithTheStickFromStartToWin) {
    const LevelRound round = LevelRound::play(0, "level1_round_input.json", 200);
    ASSERT_GT(round.finishedFrame(), 0) << "no win within 200 s";
    const std::string castle = "/Castles/Castle";

    bool started = false;
    for (const json& e : round.trace())
        started = started || (e["type"] == "analytics" && e["event"] == "game_started");
    EXPECT_TRUE(started);

    // The sawmill hands its wood over while the player waits in its area, before anything is
    // built.
    const json* collected = nullptr;
    for (std::size_t i = 1; i < round.dumps().size() && !collected; ++i)
        if (handedOver(round.dumps()[i - 1], round.dumps()[i], "/Sawmill", "Wood"))
            collected = &round.dumps()[i];
    ASSERT_NE(collected, nullptr);
    EXPECT_FALSE(built(*collected, "/Catapult", "WeaponController"));

    // The catapult takes the wood and is built.
    const json* build =
        round.firstDump([](const json& d) { return built(d, "/Catapult", "WeaponController"); });
    ASSERT_NE(build, nullptr);
    EXPECT_GT((*build)["frame"].get<long>(), (*collected)["frame"].get<long>());
    EXPECT_FALSE(active(*build, "/Catapult/Blueprint"));
    EXPECT_TRUE(active(*build, "/Catapult/Model"));

    // Its turret lobs shots over the field, and they hit: the castle loses hit points, throws
    // out pickups and loses its battlements one by one.
    EXPECT_NE(round.firstDump([](const json& d) { return shotInFlight(d, 14.5f); }), nullptr);
    const json* hit = round.firstDump([&](const json& d) { return hitPoints(d, castle) < 150; });
    ASSERT_NE(hit, nullptr);
    EXPECT_GT((*hit)["frame"].get<long>(), (*build)["frame"].get<long>());
    EXPECT_GT(thrownPickups(*hit), 0);
    EXPECT_LT(standingPieces(*hit, castle), 10);
    const json* halfway =
        round.firstDump([&](const json& d) { return hitPoints(d, castle) <= 80; });
    ASSERT_NE(halfway, nullptr);
    EXPECT_LT(standingPieces(*halfway, castle), standingPieces(*hit, castle));

    expectWonCleanly(round, {castle});
}

// Level 2 with the stick alone: wood pays for the quarry, the quarry's stone builds the workshop,
// whose build reveals the hidden tower with a camera show; stone and wood build and feed the
// tower, whose two turrets bring down both castles, the first one listed first.
TEST(LevelRoundTest, LevelTwoPlayedWithTheStickFromStartToWin) {
    const LevelRound round = LevelRound::play(1, "level2_round_input.json", 200);
    ASSERT_GT(round.finishedFrame(), 0) << "no win within 200 s";
    const std::string west = "/Castles/WestCastle", east = "/Castles/EastCastle";
    const json& first = round.dumps().front();
    EXPECT_FALSE(active(first, "/TwinTower"));
    // The bar holds both castles' hit points.
    EXPECT_EQ(LevelRound::fields(first, "/Canvas/UIPlay/HPBar", "UISlider")["maxValue"], 240);

    // The quarry starts unbuilt, is paid in wood and then hands over stone.
    EXPECT_FALSE(centre(first, "/Quarry")["isBuilded"].get<bool>());
    EXPECT_EQ(centre(first, "/Quarry")["buildResource"]["asset"], "assets/resources/wood.json");
    const json* quarry = round.firstDump(
        [](const json& d) { return centre(d, "/Quarry")["isBuilded"].get<bool>(); });
    ASSERT_NE(quarry, nullptr);
    bool stoneHandedOver = false;
    for (std::size_t i = 1; i < round.dumps().size(); ++i)
        stoneHandedOver = stoneHandedOver ||
                          handedOver(round.dumps()[i - 1], round.dumps()[i], "/Quarry", "Stone");
    EXPECT_TRUE(stoneHandedOver);

    const json* workshop =
        round.firstDump([](const json& d) { return built(d, "/Workshop", "TechBuildController"); });
    ASSERT_NE(workshop, nullptr);
    EXPECT_GT((*workshop)["frame"].get<long>(), (*quarry)["frame"].get<long>());
    EXPECT_TRUE(active(*workshop, "/TwinTower"));
    // The camera flies over to show the tower while the player waits.
    const json* show = round.firstDump([](const json& d) {
        return LevelRound::fields(d, "/Main Camera", "CameraMovement")["tutorialMode"].get<bool>();
    });
    ASSERT_NE(show, nullptr);
    EXPECT_GE((*show)["frame"].get<long>(), (*workshop)["frame"].get<long>() - 60);

    const json* tower =
        round.firstDump([](const json& d) { return built(d, "/TwinTower", "WeaponController"); });
    ASSERT_NE(tower, nullptr);
    EXPECT_GT((*tower)["frame"].get<long>(), (*workshop)["frame"].get<long>());
    EXPECT_NE(round.firstDump([](const json& d) { return shotInFlight(d, 16.f); }), nullptr);
    for (const char* turret : {"/TwinTower/Model/TurretLeft", "/TwinTower/Model/TurretRight"})
        EXPECT_NE(round.firstDump([&](const json& d) {
            return LevelRound::fields(d, turret, "Turret")["_fireCount"].get<int>() > 0;
        }),
                  nullptr)
            << turret;

    // The turrets take the castles in the order the level lists them: the west one falls while
    // the east one still stands, and both shed pickups and pieces as they are hit.
    const json* westDown = round.firstDump([&](const json& d) { return hitPoints(d, west) == 0; });
    ASSERT_NE(westDown, nullptr);
    EXPECT_GT(hitPoints(*westDown, east), 0);
    EXPECT_LT(standingPieces(*westDown, west), 10);
    EXPECT_GT(thrownPickups(*westDown), 0);
    const json* eastHit = round.firstDump([&](const json& d) { return hitPoints(d, east) < 120; });
    ASSERT_NE(eastHit, nullptr);
    EXPECT_LT(standingPieces(round.dumps().back(), east), 10);

    expectWonCleanly(round, {west, east});
}

}  // namespace
}  // namespace level_round_test
