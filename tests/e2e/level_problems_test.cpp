/*
 * Runs the stackfort commands validate, sim, play and schema and checks their exit codes and
 * messages. Tests that need a changed file make a DataCopy, swap one piece of text through
 * edited() and pass the copy with --data, so the shipped data stays as it is. Here exit code 2
 * goes with input that is refused, 1 with a run in which the bot is held up, and 0 with the rest,
 * warnings and a run cut short included. Messages are matched as literal substrings, so rewording
 * a diagnostic or reformatting the shipped JSON means changing the strings here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/test_support.h"

// What a level designer sees for the mistakes a level is likely to hold: each bad file is a copy
// of a shipped one with one thing changed, and the message must name the place and the fix.
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::runStackfort;
using testing_support::slurp;
using testing_support::TempDir;

// The search resumes one character after the last match, so overlapping matches count too: "aa" is
// found twice in "aaa".
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A data folder of its own, so a case may break a prefab or add a scene.
class DataCopy {
  public:
    DataCopy() {
        fs::copy(testing_support::dataDir(), dir_.path() / "data", fs::copy_options::recursive);
    }
    std::string data() const { return (dir_.path() / "data").string(); }
    // `file` (data-relative) written to `as` with `from` replaced by `to`; its full path. The
    // test fails when `from` is not there, so a case never runs on an unchanged copy.
    std::string edited(const std::string& file, const std::string& from, const std::string& to,
                       const std::string& as) const {
        // The source is read afresh from the copy on each call. Edits written to another name
        // therefore do not add up, while edits written back over `file` stay for later calls on
        // the same DataCopy.
        std::string text = slurp(dir_.path() / "data" / file);
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << file << " has no " << from;
        // Only the first match is replaced, so `from` has to be text whose first occurrence in the
        // file is the one meant.
        if (at != std::string::npos) text.replace(at, from.size(), to);
        // The stream is a temporary, so the file is closed at the end of this statement and
        // complete before a command reads it. Binary mode keeps the line endings as they were
        // read.
        std::ofstream(dir_.path() / "data" / as, std::ios::binary) << text;
        return (dir_.path() / "data" / as).string();
    }

  private:
    TempDir dir_;
};

const std::string kLevel = "scenes/level1.json";
// Must match the text of level1.json to the space. The tests move the castle by replacing it: at z
// = 22 the catapult still wins, at z = 24 it can no longer reach.
const std::string kCastleAt = "\"position\": [0, 0, 20.5]";

// One row of the validate table: `from` becomes `to` in `file`, and each of `messages` must then
// appear in the output. `what` only labels a failure.
struct BadFile {
    const char* what;
    std::string file, from, to;
    int exitCode;
    std::vector<std::string> messages;
};

// The rows with exit code 0 hold a level that loads: the castle out of reach and the misnamed
// record give warnings, and the schema link gives none of the expected errors but a plain ok. The
// other rows hold values out of range or names that match nothing, and those must be refused with
// 2. In the first row the castle goes from z = 20.5 to 24, where a shot needs a launch speed of
// 9.45 and the turret gives 9.12.
TEST(LevelProblemsTest, ValidateNamesEachMistakeWhereItIsAndHowToFixIt) {
    const DataCopy copy;
    const std::vector<BadFile> cases = {
        {"turret out of reach",
         kLevel,
         kCastleAt,
         "\"position\": [0, 0, 24]",
         0,
         {"warning: scenes/case.json: /: /Catapult/Model/Turret cannot reach any object tagged "
          "\"Castle\": /Castles/Castle/TargetPoint is out of reach",
          "that takes a launch speed of at least 9.45, this one launches at 9.12"}},
        {"record named apart from its asset",
         kLevel,
         "\"_resourceName\": \"Wood\"",
         "\"_resourceName\": \"Wod\"",
         0,
         {"warning: scenes/case.json: /objects/9 (Catapult)/overrides/WeaponController/"
          "_stackBuild/0: _resourceName \"Wod\" is not the name of its _resourceData (did you "
          "mean \"Wood\"?)"}},
        {"negative count",
         kLevel,
         "\"_resourceBuildRequiredCount\": 10",
         "\"_resourceBuildRequiredCount\": -4",
         2,
         {"_stackBuild/0/_resourceBuildRequiredCount: _resourceBuildRequiredCount -4 is outside "
          "the allowed range (0 or more)"}},
        {"negative delay",
         kLevel,
         "\"spawnDelay\": 0.6",
         "\"spawnDelay\": -1",
         2,
         {"(Sawmill)/overrides/ResourceController/spawnDelay: spawnDelay -1 is outside the "
          "allowed range (0 or more)"}},
        {"fraction above one",
         kLevel,
         "\"_velocity\": 0.28",
         "\"_velocity\": 1.5",
         2,
         {"_velocity 1.5 is outside the allowed range (0..1)"}},
        {"mistyped object path",
         kLevel,
         "\"ref\": \"/Castles/Castle\"",
         "\"ref\": \"/Castles/Castel\"",
         2,
         {"reference \"/Castles/Castel\" matches no object: /Castles has no child \"Castel\" "
          "(did you mean Castle?)"}},
        {"mistyped component name",
         kLevel,
         "\"component\": \"CastleController\"",
         "\"component\": \"CastleControler\"",
         2,
         {"object /Castles/Castle has no CastleControler (did you mean CastleController?)"}},
        {"mistyped prefab path",
         kLevel,
         "\"prefabs/stations/weapon_station.json\"",
         "\"prefabs/stations/weapon_staton.json\"",
         2,
         {"(Catapult)/prefab: prefab \"prefabs/stations/weapon_staton.json\": no such file (did "
          "you mean prefabs/stations/weapon_station.json?)"}},
        {"mistyped transform key",
         kLevel,
         "\"transform\": { \"position\": [0, 0, 20.5] }",
         "\"transform\": { \"positon\": [0, 0, 20.5] }",
         2,
         {"(Castle)/transform/positon: unknown key \"positon\" (did you mean position?)"}},
        {"mistyped field inside a record",
         kLevel,
         "\"_resourceBuildRequiredCount\": 10",
         "\"_resourceBuildRequiredCont\": 10",
         2,
         {"unknown field \"_resourceBuildRequiredCont\" of Stack (did you mean "
          "_resourceBuildRequiredCount?)"}},
        {"mistyped object key",
         kLevel,
         "\"name\": \"Sawmill\"",
         "\"nmae\": \"Sawmill\"",
         2,
         {"unknown key \"nmae\" (did you mean name?)"}},
        {"whole number too large",
         kLevel,
         "\"_fireMaxCount\": 3",
         "\"_fireMaxCount\": 3e10",
         2,
         {"_fireMaxCount: number out of range (-2147483648..2147483647)"}},
        {"schema link in a scene",
         kLevel,
         "{\n",
         "{\n  \"$schema\": \"../schema.json\",\n",
         0,
         {"ok: 1 file(s)"}},
    };
    for (const BadFile& c : cases) {
        // Each case overwrites the same scenes/case.json, but starts from the untouched level, so
        // a file holds one mistake at a time. The expected messages contain this name.
        const std::string file = copy.edited(c.file, c.from, c.to, "scenes/case.json");
        const auto r = runStackfort({"validate", "--data", copy.data(), file});
        EXPECT_EQ(r.exitCode, c.exitCode) << c.what << "\n" << r.err;
        // Both streams are searched together, so a row need not say whether its text is a warning,
        // an error or the closing ok line.
        for (const std::string& message : c.messages)
            EXPECT_NE((r.out + r.err).find(message), std::string::npos)
                << c.what << ": wants\n  " << message << "\ngot\n"
                << r.out << r.err;
    }
}

TEST(LevelProblemsTest, SchemaLinksAreAllowedInPrefabsAndAssets) {
    const DataCopy copy;
    // The link goes in right after the first brace that ends a line, and the file is written back
    // over itself, so the copy has the link where the scenes and the validator look for it. The
    // two extra levels of "../" fit the depth of the folder.
    copy.edited("prefabs/weapons/turret.json", "{\n", "{\n  \"$schema\": \"../../schema.json\",\n",
                "prefabs/weapons/turret.json");
    copy.edited("assets/resources/wood.json", "{\n", "{\n  \"$schema\": \"../../schema.json\",\n",
                "assets/resources/wood.json");
    const auto r = runStackfort({"validate", "--data", copy.data()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST(LevelProblemsTest, AFaultInAPrefabIsReportedOnceAtThePrefab) {
    const DataCopy copy;
    // The castle is placed by every level, twice by the second.
    copy.edited("prefabs/castles/castle.json", "\"_hitPoints\"", "\"_hitPonts\"",
                "prefabs/castles/castle.json");
    // The first run names no file and covers the data folder; the second names only the level that
    // places the castle twice. Both must give the same single report.
    for (const std::vector<std::string>& files :
         {std::vector<std::string>{}, {"scenes/level2.json"}}) {
        std::vector<std::string> args = {"validate", "--data", copy.data()};
        args.insert(args.end(), files.begin(), files.end());
        const auto r = runStackfort(args);
        EXPECT_EQ(r.exitCode, 2);
        // The count includes the quotes around the key, and it is taken over the whole error
        // output, so a second report through another placement of the prefab would make it 2.
        EXPECT_EQ(occurrences(r.err, "\"_hitPonts\""), 1u) << r.err;
        EXPECT_NE(r.err.find("prefabs/castles/castle.json: /root/components/1"), std::string::npos)
            << r.err;
        // What the missing castle takes with it (the castle list's references) is not
        // reported again.
        EXPECT_EQ(r.err.find("matches no object"), std::string::npos) << r.err;
    }
}

// The paths passed here are full paths, as a shell would complete them, though the messages and
// the scene files use paths relative to the data folder.
TEST(LevelProblemsTest, ValidateTakesFilesAsAUserNamesThem) {
    const DataCopy copy;
    const fs::path level = fs::path(copy.data()) / kLevel;
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    // A folder stands for the files in it, so the 11 has to change when a file is added to or
    // removed from prefabs/stations. The last case goes through sim, which must tell a prefab from
    // a scene by its content or place and not just fail to load it.
    const std::vector<Case> cases = {
        {{"validate", "--data", copy.data(), level.string()}, 0, "ok: 1 file(s)"},
        {{"validate", "--data", copy.data(), (fs::path(copy.data()) / "prefabs/stations").string()},
         0,
         "ok: 11 file(s)"},
        {{"validate", "--data", copy.data(), (fs::path(copy.data()) / "scenes/nope.json").string()},
         2,
         "scenes/nope.json: no such file"},
        {{"sim", "--data", copy.data(), "--scene",
          (fs::path(copy.data()) / "prefabs/weapons/turret.json").string()},
         2,
         "this is a prefab, not a scene"},
    };
    for (const Case& c : cases) {
        const auto r = runStackfort(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.back() << "\n" << r.err;
        EXPECT_NE((r.out + r.err).find(c.message), std::string::npos) << r.out << r.err;
        EXPECT_EQ(r.err.find("must be relative"), std::string::npos) << r.err;
    }
}

TEST(LevelProblemsTest, SchemaCarriesTheFieldRanges) {
    const auto r = runStackfort({"schema"});
    // Fatal, because the output of a failed run need not be JSON and the parse below would throw.
    ASSERT_EQ(r.exitCode, 0);
    const json defs = json::parse(r.out)["$defs"];
    EXPECT_EQ(defs["ResourceController"]["properties"]["spawnDelay"]["minimum"], 0);
    // A range open at the top carries no maximum, which matches the "0 or more" that validate
    // prints for the same field; _velocity has both ends, as in "0..1".
    EXPECT_FALSE(defs["ResourceController"]["properties"]["spawnDelay"].contains("maximum"));
    EXPECT_EQ(defs["Turret"]["properties"]["_velocity"]["minimum"], 0);
    EXPECT_EQ(defs["Turret"]["properties"]["_velocity"]["maximum"], 1);
    EXPECT_EQ(defs["Stack"]["properties"]["_resourceBuildRequiredCount"]["minimum"], 0);
    EXPECT_TRUE(defs["scene"]["properties"].contains("$schema"));
}

// Like BadFile, but the file is always kLevel and the changed scene is played by sim. `args`
// follow the common arguments, and `result` is the value expected in the summary.
struct BotRun {
    const char* what;
    std::string from, to;
    std::vector<std::string> args;
    int exitCode;
    std::string result;
    std::vector<std::string> messages;
};

// A run that ends with the result "running" can pass or fail. Cut off after 10 s while the bot is
// still getting on, it exits with 0; held up for good, it exits with 1 and names the phase and
// what the bot was waiting for. In the last case the catapult asks for "Wod" while the sawmill's
// items are "Wood", so the count still wanted stays at 10.
TEST(LevelProblemsTest, ABotThatCannotWinFailsTheRunAndSaysWhy) {
    const DataCopy copy;
    const std::vector<std::string> longRun = {"--bot", "--seconds", "200"};
    // The rows that replace kCastleAt with itself play the level unchanged, while still going
    // through edited() like the others.
    const std::vector<BotRun> cases = {
        {"as shipped", kCastleAt, kCastleAt, longRun, 0, "won", {}},
        {"cut short while winning",
         kCastleAt,
         kCastleAt,
         {"--bot", "--seconds", "10"},
         0,
         "running",
         {}},
        // 1.5 m farther: the pickups a hit throws out land beyond the fence, where the player
        // cannot get them; the bot gives them up and wins with the sawmill's wood.
        {"castle moved 1.5 m", kCastleAt, "\"position\": [0, 0, 22]", longRun, 0, "won", {}},
        {"castle out of reach",
         kCastleAt,
         "\"position\": [0, 0, 24]",
         longRun,
         1,
         "running",
         {"held up in phase Wait",
          "/Catapult wants 5 more \"Wood\", but takes nothing while it fires",
          "/Catapult/Model/Turret cannot reach /Castles/Castle/TargetPoint: it lies 8.73 m away"}},
        {"record named apart from its asset",
         "\"_resourceName\": \"Wood\"",
         "\"_resourceName\": \"Wod\"",
         longRun,
         1,
         "running",
         {"held up in phase Feed",
          "/Catapult wants 10 more \"Wod\", but the items it is fed are \"Wood\""}},
    };
    for (const BotRun& c : cases) {
        const std::string file = copy.edited(kLevel, c.from, c.to, "scenes/case.json");
        std::vector<std::string> args = {"sim", "--data", copy.data(), "--scene", file};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = runStackfort(args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.what << "\n" << r.err;
        // Looks in the raw text rather than in parsed JSON, so it relies on the summary being
        // written without a space after the colon.
        EXPECT_NE(r.out.find("\"result\":\"" + c.result + "\""), std::string::npos)
            << c.what << "\n"
            << r.out;
        for (const std::string& message : c.messages)
            EXPECT_NE(r.err.find(message), std::string::npos)
                << c.what << ": wants\n  " << message << "\ngot\n"
                << r.err;
        // The passing rows include the run cut short, which must not be reported as a failure to
        // win either.
        if (c.exitCode == 0) {
            EXPECT_EQ(r.err.find("not won"), std::string::npos) << r.err;
        }
    }
}

// A run over several levels ends on the one it is playing: held up there, it fails and says why,
// though it won the first level on the way.
TEST(LevelProblemsTest, ALongRunHeldUpOnALaterLevelFailsThoughItWonAnEarlierOne) {
    const DataCopy copy;
    // Edited in place, because the run starts from --level 0 and reaches the second level by
    // itself, under its own file name. Moving this castle from z = 21 to 40 puts it beyond the
    // tower's turrets and leaves the first level winnable.
    copy.edited("scenes/level2.json", "\"position\": [-4, 0, 21]", "\"position\": [-4, 0, 40]",
                "scenes/level2.json");
    const auto r =
        runStackfort({"sim", "--data", copy.data(), "--level", "0", "--bot", "--seconds", "400"});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    // The summary still says "won" on account of the first level, so the exit code and the error
    // output are what tell that the run failed.
    EXPECT_EQ(json::parse(r.out)["result"], "won");
    EXPECT_NE(r.err.find("stackfort sim: not won: the bot was held up in phase Wait"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("/TwinTower/Model/TurretLeft cannot reach /Castles/WestCastle"),
              std::string::npos)
        << r.err;
}

TEST(LevelProblemsTest, HeadlessPlayFailsAndSaysWhyWhenTheBotIsHeldUp) {
    const DataCopy copy;
    const std::string file =
        copy.edited(kLevel, kCastleAt, "\"position\": [0, 0, 24]", "scenes/case.json");
    // Both variables have to be unset, since either one could offer a display and open a window.
    // The objects are named so that the settings last until the end of the test and not just for
    // this statement.
    const testing_support::ScopedEnv noX("DISPLAY", std::nullopt),
        noWayland("WAYLAND_DISPLAY", std::nullopt);
    // No --bot is passed: without a display, play is driven by the bot, and the messages below
    // speak of it.
    const auto r =
        runStackfort({"play", "--data", copy.data(), "--scene", file, "--seconds", "120"});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("stackfort play: not won: the bot was held up in phase Wait"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("/Catapult/Model/Turret cannot reach /Castles/Castle/TargetPoint"),
              std::string::npos)
        << r.err;
}

TEST(LevelProblemsTest, ATurretWithoutAnArcWarnsOncePerTarget) {
    const DataCopy copy;
    const TempDir out;
    const std::string file =
        copy.edited(kLevel, kCastleAt, "\"position\": [0, 0, 24]", "scenes/case.json");
    const std::string trace = (out.path() / "trace.jsonl").string();
    // The result is left unchecked, as the bot cannot win here and other tests cover that exit
    // code; only the trace matters.
    runStackfort({"sim", "--data", copy.data(), "--scene", file, "--bot", "--seconds", "120",
                  "--trace", trace});
    // The turret aims at the castle for the whole run; the warning comes once.
    EXPECT_EQ(occurrences(slurp(trace),
                          "warning: /Catapult/Model/Turret cannot reach "
                          "/Castles/Castle/TargetPoint: "),
              1u);
}

}  // namespace
