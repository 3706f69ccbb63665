/*
 * Feeds the program broken, oversized and endlessly multiplying input and checks that it answers
 * with an exit code and a message that names the place. Tests start from one of two folders:
 * HostileData, a single empty level to which a case adds its files, or ShippedData, a copy of the
 * real data with a few files rewritten. Both are temporary and made afresh for a case, so no case
 * sees another's files. In these tests exit code 2 goes with input that is refused, and 1 with a
 * run that started but hit a level it could not load or go on with.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "support/test_support.h"

namespace {

using nlohmann::json;
using testing_support::runStackfort;
using testing_support::TempDir;

// Builds text, not a json value, so the depth is not bound by what a parser or a recursive writer
// can take. nested("[", "", "]", 3) gives [[[]]], and a depth of 0 gives `inner` alone.
std::string nested(const std::string& open, const std::string& inner, const std::string& close,
                   int depth) {
    std::string out;
    for (int i = 0; i < depth; ++i) out += open;
    out += inner;
    for (int i = 0; i < depth; ++i) out += close;
    return out;
}

// Pastes `objects` in as it is, so a caller can write what a json value could not hold, such as
// the number 1e999. An empty string gives a valid scene without objects.
std::string scene(const std::string& objects) {
    return "{\"name\": \"S\", \"objects\": [" + objects + "]}";
}

// `fields` must be a whole JSON object, braces included. The object is called M, so a reference to
// "/M" in the fields points at the manager itself.
std::string managerWith(const std::string& fields) {
    return "{\"name\": \"M\", \"components\": [{\"type\": \"GameManager\", \"fields\": " + fields +
           "}]}";
}

// A data folder of one empty level; each case adds the files it needs.
struct HostileData {
    TempDir dir;
    HostileData() {
        // The list has to name a scene, since an empty one is refused in its own right and would
        // hide the problem a case is about.
        dir.write("data/build.json", json{{"scenes", {"scenes/s.json"}}});
        dir.write("data/scenes/s.json", scene(""));
    }
    std::string data() const { return (dir.path() / "data").string(); }
    // Relative to the temp dir and not to data(): "in.json" lies beside the data folder, while a
    // scene needs the "data/" prefix.
    std::string file(const std::string& relative) const { return (dir.path() / relative).string(); }
};

// One row of the table: the files to write over an empty level, the command to run on them and how
// it must end.
struct BadFileCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // path under the temp dir, text
    std::vector<std::string> args;  // "{data}" and "{dir}" are replaced by the folders
    int exitCode;
    // Looked for anywhere in stderr, so a row may give just the tail of a pointer, as "/layer:
    // number out of range" does.
    std::string message;
};

// Two objects named Box and `count` managers that name "/Box" for a reference: one problem each.
std::string ambiguousReferences(int count) {
    // The two boxes come first, so each manager can be added with a comma before it. A count of 20
    // makes 22 objects and 20 problems.
    std::string objects = R"({"name": "Box"}, {"name": "Box"})";
    for (int i = 0; i < count; ++i)
        objects += ", " + managerWith(R"({"uiController": {"ref": "/Box"}})");
    return scene(objects);
}

// Rows about scenes, prefabs and the build list mostly go through validate; rows about input
// scripts need sim, which reads them through --input. To add a row, change one thing in otherwise
// valid input, so that the message can have just that cause.
std::vector<BadFileCase> badFiles() {
    // 199 wrappers and the leaf are 200 levels, which is allowed on its own. The scene puts the
    // prefab under 100 more objects, 300 levels in all, so the limit of 256 is passed only when
    // the depth is counted across both files.
    const std::string deepPrefab =
        "{\"type\": \"Prefab\", \"root\": " +
        nested("{\"name\": \"p\", \"children\": [", "{\"name\": \"leaf\"}", "]}", 199) + "}";
    return {
        {"a prefab that includes itself",
         {{"data/prefabs/a.json",
           R"({"type": "Prefab", "root": {"name": "A", "children": [{"prefab": "prefabs/a.json"}]}})"}},
         {"validate", "--data", "{data}", "prefabs/a.json"},
         2,
         "prefabs/a.json: /root/children/0/prefab: the prefab includes itself: prefabs/a.json → "
         "prefabs/a.json"},
        {"two prefabs that include each other",
         {{"data/prefabs/a.json",
           R"({"type": "Prefab", "root": {"name": "A", "children": [{"prefab": "prefabs/b.json"}]}})"},
          {"data/prefabs/b.json",
           R"({"type": "Prefab", "root": {"name": "B", "children": [{"prefab": "prefabs/a.json"}]}})"},
          {"data/scenes/s.json", scene(R"({"prefab": "prefabs/a.json"})")}},
         {"sim", "--data", "{data}", "--level", "0", "--frames", "1"},
         2,
         "the prefab includes itself: prefabs/a.json → prefabs/b.json → prefabs/a.json"},
        {"a hierarchy deeper than 256 objects through a prefab",
         {{"data/prefabs/deep.json", deepPrefab},
          {"data/scenes/s.json", scene(nested("{\"name\": \"o\", \"children\": [",
                                              R"({"prefab": "prefabs/deep.json"})", "]}", 100))}},
         {"validate", "--data", "{data}", "scenes/s.json"},
         2,
         "objects are nested deeper than 256 levels"},
        {"values nested 100,000 deep in an input script",
         {{"in.json",
           "{\"events\": [{\"at\": 0, \"stick\": " + nested("[", "", "]", 100000) + "}]}"}},
         {"sim", "--data", "{data}", "--level", "0", "--input", "{dir}/in.json"},
         2,
         "in.json: /events/0/stick/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0"},
        {"a number no double holds",
         {{"data/scenes/s.json", scene(R"({"name": "A", "layer": 1e999})")}},
         {"validate", "--data", "{data}", "scenes/s.json"},
         2,
         "/layer: number out of range"},
        {"a 400-digit integer",
         {{"data/scenes/s.json",
           scene("{\"name\": \"A\", \"layer\": " + std::string(400, '9') + "}")}},
         {"validate", "--data", "{data}", "scenes/s.json"},
         2,
         "/layer: number out of range"},
        {"a float field beyond a float",
         {{"data/scenes/s.json",
           scene(R"({"name": "A", "transform": {"position": [1e300, 0, 0]}})")}},
         {"validate", "--data", "{data}", "scenes/s.json"},
         2,
         "/transform/position/0: number out of range"},
        {"a reference whose component is not a name",
         {{"data/scenes/s.json",
           scene(managerWith(R"({"uiController": {"ref": "/M", "component": 5}})"))}},
         {"validate", "--data", "{data}", "scenes/s.json"},
         2,
         "/fields/uiController/component: expected a component type name"},
        {"an unknown key in an asset reference",
         {{"data/scenes/s.json",
           scene(managerWith(R"({"gameSettings": {"asset": "assets/x.json", "path": 1}})"))}},
         {"validate", "--data", "{data}", "scenes/s.json"},
         2,
         "/fields/gameSettings/path: unknown key \"path\""},
        {"an unknown key in an object reference",
         {{"data/scenes/s.json",
           scene(managerWith(R"({"uiController": {"ref": "/M", "at": 1}})"))}},
         {"validate", "--data", "{data}", "scenes/s.json"},
         2,
         "/fields/uiController/at: unknown key \"at\" in a reference"},
        {"a reference by internal id",
         {{"data/scenes/s.json", scene(managerWith(R"({"uiController": {"$id": 1}})"))}},
         {"validate", "--data", "{data}", "scenes/s.json"},
         2,
         "/fields/uiController/$id: unknown key \"$id\" in a reference"},
        {"a duplicate key",
         {{"data/scenes/s.json", R"({"name": "S", "objects": [{"name": "A", "name": "B"}]})"}},
         {"validate", "--data", "{data}", "scenes/s.json"},
         2,
         "/name: duplicate key \"name\""},
        {"a NUL inside an asset path",
         {{"data/scenes/s.json",
           scene(managerWith(R"({"gameSettings": {"asset": "assets/x.json\u0000.png"}})"))}},
         {"validate", "--data", "{data}", "scenes/s.json"},
         2,
         "/fields/gameSettings: assets/x.json?.png: /: path contains a control character"},
        {"twenty references to an ambiguous path, ten shown and ten counted in one line",
         {{"data/scenes/s.json", ambiguousReferences(20)}},
         {"validate", "--data", "{data}", "scenes/s.json"},
         2,
         "\n20 problem(s) in 1 file(s)\n"},
        {"a build list without scenes",
         {{"data/build.json", R"({"scenes": []})"}},
         {"validate", "--data", "{data}", "build.json"},
         2,
         "build.json: /scenes: the game needs at least one scene"},
        {"a device instead of a file",
         {},
         {"sim", "--data", "{data}", "--level", "0", "--input", "/dev/zero"},
         2,
         "/dev/zero: /: not a regular file"},
        {"an unknown key in an input-script event body",
         {{"in.json",
           R"({"events": [{"at": 0, "invoke": {"ref": "/M", "component": "GameManager",
               "method": "WinGame", "arg": [1]}}]})"}},
         {"sim", "--data", "{data}", "--level", "0", "--input", "{dir}/in.json"},
         2,
         "in.json: /events/0/invoke/arg: unknown key \"arg\""},
        {"a script time scale past 100",
         {{"in.json", R"({"events": [{"at": 0, "timeScale": 1e39}]})"}},
         {"sim", "--data", "{data}", "--level", "0", "--input", "{dir}/in.json"},
         2,
         "in.json: /events/0/timeScale: expected a time scale from 0 to 100"},
        {"a script time no float holds",
         {{"in.json", R"({"events": [{"at": 1e300, "click": "/X"}]})"}},
         {"sim", "--data", "{data}", "--level", "0", "--input", "{dir}/in.json"},
         2,
         "in.json: /events/0/at: expected a time in seconds"},
    };
}

// Takes the arguments by value, so the table row keeps its placeholders. "{data}" must be the
// whole argument, while "{dir}" is a prefix of five characters: "{dir}/in.json" becomes the temp
// path followed by "/in.json". Other arguments, such as /dev/zero, pass through unchanged.
std::vector<std::string> expand(std::vector<std::string> args, const HostileData& d) {
    for (auto& a : args) {
        if (a == "{data}") a = d.data();
        if (a.rfind("{dir}", 0) == 0) a = d.dir.path().string() + a.substr(5);
    }
    return args;
}

TEST(HostileInputTest, BadFilesAreReportedWithTheirPointer) {
    for (const BadFileCase& c : badFiles()) {
        SCOPED_TRACE(c.what);
        HostileData d;
        // Written after the constructor's files, so a row that names data/scenes/s.json or
        // data/build.json replaces the default one.
        for (auto& [path, text] : c.files) d.dir.write(path, text);
        const auto r = runStackfort(expand(c.args, d));
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        // A pointer into deeply nested input can be huge, so a failure prints the first 2000
        // characters at most.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err.substr(0, 2000);
    }
}

// A name holding terminal escapes (clear the screen, retitle the window) reaches the terminal as
// visible text, on stdout and stderr alike.
TEST(HostileInputTest, TerminalEscapesInNamesArePrintedAsText) {
    HostileData d;
    // The raw strings put JSON escapes into the file, not control bytes; the real ones come into
    // being when the program parses the name. The field `_hitPionts` is what makes both commands
    // fail, and so gives validate a reason to print the object's name.
    d.dir.write("data/scenes/s.json",
                scene(R"({"name": "\u001b[2J\u001b]0;owned\u0007Evil\u009b31m",)"
                      R"( "components": [{"type": "Health", "fields": {"_hitPionts": 1}}]})"));
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"validate", "--data", d.data(), "scenes/s.json"},
             {"sim", "--data", d.data(), "--level", "0", "--frames", "1"}}) {
        SCOPED_TRACE(args[0]);
        const auto r = runStackfort(args);
        EXPECT_EQ(r.exitCode, 2);
        // validate names the objects on the way to a problem.
        if (args[0] == "validate") {
            EXPECT_NE(r.err.find("\\x1b[2J\\x1b]0;owned\\x07Evil\\u009b31m"), std::string::npos)
                << r.err;
        }
        // The cast matters where char is signed: a byte of a UTF-8 character, such as the arrow in
        // some messages, would be negative there and count as below 0x20. Newline and tab are the
        // control characters the program's own output may use.
        for (const std::string& text : {r.out, r.err})
            for (const char c : text)
                EXPECT_FALSE((static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') ||
                             c == 0x7f)
                    << "raw control byte " << int(c) << " in: " << text;
    }
}

TEST(HostileInputTest, PipesAndOversizedFilesAreRefused) {
    HostileData d;
    // Nothing ever writes to this pipe, so a plain blocking open for reading would wait forever.
    // The program has to find out what kind of file it is without that.
    ASSERT_EQ(mkfifo(d.file("pipe.json").c_str(), 0600), 0);
    const auto pipe = runStackfort({"validate", d.file("pipe.json")});
    EXPECT_EQ(pipe.exitCode, 2);
    EXPECT_NE(pipe.err.find("pipe.json: /: not a regular file"), std::string::npos) << pipe.err;

    // 1024 * 1024 spaces are 1 MB, and the scene's own text takes the file just past it. Spaces
    // after the value are valid JSON, so size is the one thing wrong, and the same file passes
    // once the limit is 2.
    d.dir.write("data/scenes/s.json", scene("") + std::string(1024 * 1024, ' '));
    setenv("STACKFORT_MAX_FILE_MB", "1", 1);
    const auto big = runStackfort({"validate", "--data", d.data(), "scenes/s.json"});
    setenv("STACKFORT_MAX_FILE_MB", "2", 1);
    const auto raised = runStackfort({"validate", "--data", d.data(), "scenes/s.json"});
    // The variable belongs to the test process and is inherited by the runs it starts. It is
    // removed before the checks so that later tests run under the default limit.
    unsetenv("STACKFORT_MAX_FILE_MB");
    EXPECT_EQ(big.exitCode, 2);
    EXPECT_NE(big.err.find("scenes/s.json: /: the file is larger than 1 MB"), std::string::npos)
        << big.err;
    EXPECT_EQ(raised.exitCode, 0) << raised.err;
}

TEST(HostileInputTest, NonsenseNumbersOnTheCommandLineAreRefusedByName) {
    // NaN has rows of its own because it compares false with both ends of a range, so a test for
    // "too small or too large" would let it through. 99999999999 does not fit 32 bits, and
    // 99999999999999999999 does not fit 64.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--frames", "1e300"}, "--frames expects a whole number"},
        {{"--frames", "-5"}, "--frames expects a whole number"},
        {{"--dt", "nan"}, "--dt expects a number from 0.0001 to 1"},
        {{"--dt", "1e-9"}, "--dt expects a number from 0.0001 to 1"},
        {{"--fixed-dt", "1e-9"}, "--fixed-dt expects a number from 0.0001 to 1"},
        {{"--seconds", "nan"}, "--seconds expects a number"},
        {{"--seconds", "inf"}, "--seconds expects a number"},
        {{"--time-scale", "nan"}, "--time-scale expects a number from 0 to 100"},
        {{"--time-scale", "101"}, "--time-scale expects a number from 0 to 100"},
        {{"--seed", "-1"}, "--seed expects a whole number"},
        {{"--level", "1e10"}, "--level expects a whole number"},
        {{"--level", "99999999999"}, "--level expects a whole number"},
        {{"--dump-at", "1,99999999999999999999"}, "--dump-at expects frame numbers"},
    };
    for (const auto& [options, message] : cases) {
        SCOPED_TRACE(options[0] + " " + options[1]);
        std::vector<std::string> args = {"sim"};
        // sim gets a valid level unless --level is the option under test, so the bad number is the
        // only thing to complain about.
        if (options[0] != "--level") args.insert(args.end(), {"--level", "0"});
        args.insert(args.end(), options.begin(), options.end());
        const auto r = runStackfort(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    }
    // These commands take --level as well and must refuse it in the same words as sim.
    for (const auto& args : {std::vector<std::string>{"play", "--level", "1e10"},
                             {"screenshot", "--level", "1e10", "--out", "x.png"}}) {
        const auto r = runStackfort(args);
        EXPECT_EQ(r.exitCode, 2) << args[0];
        EXPECT_NE(r.err.find("--level expects a whole number"), std::string::npos) << r.err;
    }
}

TEST(HostileInputTest, ABadNextLevelKeepsTheRunningSceneAndFailsTheRun) {
    HostileData d;
    // Level 0 is sound and starts the run; level 1 is in the list but holds a number that cannot
    // be read, which comes to light when the running level asks for it.
    d.dir.write("data/build.json", json{{"scenes", {"scenes/s.json", "scenes/broken.json"}}});
    d.dir.write("data/scenes/s.json", scene(R"({"name": "M", "components": [{"type": "LevelManager",
                          "fields": {"nextLevelIndex": 1}}]})"));
    d.dir.write("data/scenes/broken.json", scene(R"({"name": "A", "layer": 1e999})"));
    // The script calls loadNextLevel at 0.1 s, which leaves 0.4 s in which the run has to carry on
    // after the failed load.
    d.dir.write("in.json", std::string(R"({"events": [{"at": 0.1, "invoke": {"ref": "/M",
                  "component": "LevelManager", "method": "loadNextLevel"}}]})"));
    const auto r = runStackfort({"sim", "--data", d.data(), "--level", "0", "--seconds", "0.5",
                                 "--input", d.file("in.json"), "--dump", d.file("dump.json")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("scenes/broken.json: /objects/0/layer: number out of range"),
              std::string::npos)
        << r.err;
    json dump;
    // Throws when the run wrote no dump, since an empty stream is not valid JSON.
    std::ifstream(d.file("dump.json")) >> dump;
    EXPECT_EQ(dump[0]["scene"]["name"], "S");
    // One frame at time 0 and 30 more of 1/60 s up to 0.5 s: the failed load did not cut the run
    // short, although the exit code is 1.
    EXPECT_EQ(json::parse(r.out)["frames"], 31);
}

// A copy of the shipped data with some of its files rewritten.
struct ShippedData {
    TempDir dir;
    // The copy is what the tests edit, so the shipped files stay as they are and other tests can
    // read them.
    ShippedData() {
        std::filesystem::copy(testing_support::dataDir(), dir.path() / "data",
                              std::filesystem::copy_options::recursive);
    }
    std::string data() const { return (dir.path() / "data").string(); }
    // `relative` starts at the data folder, as in write. A missing file ends in a parse exception,
    // not in an empty value.
    json read(const std::string& relative) const {
        json j;
        std::ifstream(dir.path() / "data" / relative) >> j;
        return j;
    }
    void write(const std::string& relative, const json& j) { dir.write("data/" + relative, j); }
    // Wood's pickups show `model` as their model.
    void setWoodModel(const std::string& model) {
        // Reads the file as it is now in the copy and changes the one field, so the rest of the
        // resource stays valid.
        json wood = read("assets/resources/wood.json");
        wood["fields"]["resourceModel"] = {{"asset", model}};
        write("assets/resources/wood.json", wood);
    }
};

// As wood's model this makes two pickups out of one, then 4, then 8; twenty generations are over a
// million. The extra braces around each child make it an object, and the list around them an
// array.
const json kTwoWoodPickups = {
    {"type", "Prefab"},
    {"root",
     {{"name", "Two"},
      {"children",
       {{{"prefab", "prefabs/wood_pickup.json"}}, {{"prefab", "prefabs/wood_pickup.json"}}}}}}};

// Pickups whose model is a pickup of their own kind, or holds two (which doubles every generation
// within one frame, so the depth limit never trips): refused when the level loads, by validate and
// by sim alike, before any copy is made.
TEST(HostileInputTest, APickupWhoseModelHoldsPickupsOfItsKindIsRefusedAtLoad) {
    // `model` is the prefab that wood is given as its model, and `chain` is the loop that the
    // message must spell out.
    struct Case {
        const char* what;
        std::string model;
        std::string chain;
    };
    const std::vector<Case> cases = {
        {"its own pickup", "prefabs/wood_pickup.json",
         "prefabs/wood_pickup.json \u2192 prefabs/wood_pickup.json \u2192 ..."},
        {"two of its own pickups", "prefabs/two_wood.json",
         "prefabs/two_wood.json \u2192 prefabs/two_wood.json \u2192 ..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShippedData d;
        // Written in both cases, though only the second uses it as the model.
        d.write("prefabs/two_wood.json", kTwoWoodPickups);
        d.setWoodModel(c.model);
        // validate names the component on the way ("/root/components/0 (Collectable)").
        const std::string where = "prefabs/wood_pickup.json: /root/components/0";
        // Kept apart from `where` because validate puts the component's name between the two,
        // while one pair of strings has to fit both commands.
        const std::string problem =
            ": the copies it makes as it starts never stop making more, each frame: " + c.chain;
        // The three commands reach the pickup by different ways: through a level scene, on its own
        // and by a run. They must blame the same component of the same prefab.
        for (const auto& args : std::vector<std::vector<std::string>>{
                 {"validate", "--data", d.data(), "scenes/level1.json"},
                 {"validate", "--data", d.data(), "prefabs/wood_pickup.json"},
                 {"sim", "--data", d.data(), "--level", "0", "--frames", "2"}}) {
            SCOPED_TRACE(args[0] + " " + args.back());
            const auto r = runStackfort(args);
            EXPECT_EQ(r.exitCode, 2);
            // The problem has to be the very first thing on stderr, so nothing may be reported
            // ahead of it.
            EXPECT_EQ(r.err.rfind(where, 0), 0u) << r.err.substr(0, 2000);
            EXPECT_NE(r.err.find(problem), std::string::npos) << r.err.substr(0, 2000);
        }
    }
}

// Nine small prefabs, each holding ten of the one before: counted from the files, the scene is
// refused before anything is built, and so is each prefab past the limit on its own.
TEST(HostileInputTest, PrefabsThatMultiplyPastTheObjectLimitAreRefusedAtLoad) {
    HostileData d;
    // The smallest prefab is a single object and includes no other, which ends the chain.
    d.dir.write("data/prefabs/p1.json",
                json{{"type", "Prefab"}, {"root", {{"name", "P1"}, {"children", json::array()}}}});
    // A prefab builds itself and ten of the one before: p1 is 1 object, p2 is 11, p3 is 111, and
    // so on to p9 with 111,111,111. p5, at 11,111, is the last one under the limit of 100,000.
    for (int n = 2; n <= 9; ++n) {
        json children = json::array();
        for (int i = 0; i < 10; ++i)
            children.push_back({{"prefab", "prefabs/p" + std::to_string(n - 1) + ".json"}});
        d.dir.write("data/prefabs/p" + std::to_string(n) + ".json",
                    json{{"type", "Prefab"}, {"root", {{"name", "P"}, {"children", children}}}});
    }
    d.dir.write("data/scenes/s.json", scene(R"({"prefab": "prefabs/p9.json"})"));
    // The scene has no objects but the p9 it includes, so the total and p9's share are the same
    // number.
    const std::string sceneProblem =
        "scenes/s.json: /objects/0/prefab: the scene would build 111,111,111 objects with its "
        "prefabs expanded, 111,111,111 of them from prefabs/p9.json; a scene or prefab may build "
        "at most 100,000";
    // p6 is the first prefab past the limit: its own root and ten times the 11,111 objects of p5,
    // hence 111,111 in total and 111,110 from p5.
    const std::string prefabProblem =
        "prefabs/p6.json: /root/children/0/prefab: the prefab would build 111,111 objects with its "
        "prefabs expanded, 111,110 of them from prefabs/p5.json";
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"validate", "--data", d.data(), "scenes/s.json"}, sceneProblem},
        {{"sim", "--data", d.data(), "--level", "0", "--frames", "1"}, sceneProblem},
        {{"validate", "--data", d.data(), "prefabs/p6.json"}, prefabProblem},
    };
    for (const auto& [args, problem] : cases) {
        SCOPED_TRACE(args[0] + " " + args[3]);
        const auto r = runStackfort(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find(problem), std::string::npos) << r.err.substr(0, 2000);
    }
}

// The load follows a pickup's own resource; when the settings give its kind another model, only
// the run sees the copies multiply.
void writeRunawayPickups(ShippedData& d) {
    // Sets up a loop that the check at load does not see. The pickup is pointed at
    // wood_alias.json, a copy of the wood resource that keeps the shipped model, while wood.json
    // itself gets the model that holds two pickups.
    d.write("prefabs/two_wood.json", kTwoWoodPickups);
    // Has to come before setWoodModel: a copy taken afterwards would carry the new model too, and
    // the level would be refused at load.
    d.write("assets/resources/wood_alias.json", d.read("assets/resources/wood.json"));
    json pickup = d.read("prefabs/wood_pickup.json");
    pickup["root"]["components"][0]["fields"]["collectResource"] = {
        {"asset", "assets/resources/wood_alias.json"}};
    d.write("prefabs/wood_pickup.json", pickup);
    d.setWoodModel("prefabs/two_wood.json");
}

// The common start of the message for sim, validate and play. It ends at the colon, so the details
// that follow are left unchecked.
const std::string kRunaway = "instantiate: prefabs/two_wood.json: a runaway chain of copies: ";

// sim stops at a runaway chain of copies with one line and exit 1, validate's trial frame
// reports it.
TEST(HostileInputTest, ARunawayChainOfCopiesStopsTheRun) {
    ShippedData d;
    writeRunawayPickups(d);
    const std::string& runaway = kRunaway;
    const std::string trace = (d.dir.path() / "trace.jsonl").string();
    const auto run = runStackfort(
        {"sim", "--data", d.data(), "--level", "0", "--frames", "5", "--trace", trace});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("stackfort sim: frame 0: the level cannot go on: " + runaway),
              std::string::npos)
        << run.err;
    // A stopped run still prints its summary. Five frames were asked for, but the chain breaks out
    // in frame 0, and that frame is counted.
    EXPECT_EQ(json::parse(run.out)["result"], "stopped");
    EXPECT_EQ(json::parse(run.out)["frames"], 1);
    std::ifstream lines(trace);
    int errors = 0;
    // Lines without a severity count as none through the default value. Exactly one error is
    // expected, however many copies were in the making when the run stopped.
    for (std::string line; std::getline(lines, line);)
        errors += json::parse(line).value("severity", "") == "error" ? 1 : 0;
    EXPECT_EQ(errors, 1);

    const auto check = runStackfort({"validate", "--data", d.data(), "scenes/level1.json"});
    // validate exits with 2 where sim exits with 1: to it this is a problem in the file, found by
    // playing a first frame, and it names an object under /Pickups/.
    EXPECT_EQ(check.exitCode, 2);
    EXPECT_NE(check.err.find("scenes/level1.json: /: first frame: /Pickups/"), std::string::npos)
        << check.err.substr(0, 2000);
    EXPECT_NE(check.err.find(runaway), std::string::npos) << check.err.substr(0, 2000);
}

// play ends on it as sim does, in a window and headless alike: one line and exit 1.
TEST(HostileInputTest, ARunawayChainOfCopiesEndsPlay) {
    ShippedData d;
    writeRunawayPickups(d);
    std::optional<std::string> display;
    // Copied into a string because the pointer from getenv may no longer be valid once ScopedEnv
    // changes the variable below.
    if (const char* d = std::getenv("DISPLAY")) display = d;
    for (const bool window : {true, false}) {
        SCOPED_TRACE(window ? "in a window" : "headless");
        if (window && !display) continue;  // no display to open a window on
        const testing_support::ScopedEnv x("DISPLAY", window ? display : std::nullopt);
        // Cleared in both passes, so the window pass can only use the X display and the headless
        // pass finds none at all.
        const testing_support::ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
        const TempDir user;
        // The 5 s are a limit in case the chain goes unnoticed; the run would then end by itself
        // and fail the exit code check.
        const auto r = runStackfort({"play", "--data", d.data(), "--level", "0", "--seconds", "5",
                                     "--user-dir", user.path().string()});
        EXPECT_EQ(r.exitCode, 1) << r.err;
        const std::string ended = "stackfort play: the level cannot go on: " + kRunaway;
        const auto at = r.err.find(ended);
        EXPECT_NE(at, std::string::npos) << r.err;
        // Searches on from just behind the first match, so a message repeated for a later copy or
        // frame fails the test.
        EXPECT_EQ(r.err.find(ended, at + 1), std::string::npos) << r.err;
    }
}

// Solid spheres thousands of metres wide on level 3's pickups would have held the navigation
// bake for half a minute: they are left out of it, and validate names each.
TEST(HostileInputTest, HugeSolidSpheresOnPickupsAreLeftOutOfTheNavigationAndReported) {
    ShippedData d;
    json pickups = d.read("prefabs/level/wood_pickups.json");
    // Replaces whatever overrides the child had. An unscaled sphere with a radius of 3000 m
    // reaches past the 2000 m limit wherever its centre is, so the pickups' positions do not
    // matter.
    for (json& child : pickups["root"]["children"])
        child["overrides"] = {{"SphereCollider", {{"isTrigger", false}, {"radius", 3000}}}};
    d.write("prefabs/level/wood_pickups.json", pickups);
    const auto r = runStackfort({"validate", "--data", d.data(), "scenes/level3.json"});
    EXPECT_EQ(r.exitCode, 2);
    // Wood0 to Wood7 must each have a line of their own; one line for the first or a count would
    // not do.
    for (int i = 0; i < 8; ++i)
        EXPECT_NE(r.err.find("/Pickups/Wood" + std::to_string(i) +
                             " (SphereCollider) left out of the navigation mesh: it reaches "
                             "farther than 2000 m from the origin"),
                  std::string::npos)
            << r.err;
    // Levels count from 0, so 2 is level3.json. The same data that validate faults still runs,
    // since the spheres are left out of the navigation mesh and the level goes on without them.
    const auto run = runStackfort({"sim", "--data", d.data(), "--level", "2", "--frames", "1"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

// fmt writes nothing the reader would refuse: a layout past the size limit leaves the file as it
// was and says why.
TEST(HostileInputTest, FmtLeavesAFileWhoseLayoutWouldPassTheSizeLimit) {
    TempDir dir;
    std::string numbers = "{\"type\": \"Prefab\", \"root\": {\"name\": \"N\", \"tag\": [0";
    // Each ",0" is two bytes, so the file is about 600 KB and passes the 1 MB limit when it is
    // read. The canonical layout needs more than about 3.5 bytes per number to go over it, so the
    // refusal can come only from the size of the output.
    for (int i = 0; i < 300000; ++i) numbers += ",0";
    numbers += "]}}";
    dir.write("long.json", numbers);
    setenv("STACKFORT_MAX_FILE_MB", "1", 1);
    const auto r = runStackfort({"fmt", (dir.path() / "long.json").string()});
    unsetenv("STACKFORT_MAX_FILE_MB");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("long.json: /: in the canonical layout the file would be larger than 1 "
                         "MB; it is left as it was"),
              std::string::npos)
        << r.err;
    std::ifstream in(dir.path() / "long.json");
    // Compares the whole file byte by byte, so a partly written or cut off file fails as well.
    // istreambuf_iterator skips no whitespace, and the empty braces are the end iterator.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), numbers);
}

}  // namespace
