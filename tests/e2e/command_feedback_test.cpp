/*
 * Runs the stackfort program as a user would and checks the words it answers with: its help pages,
 * its refusal of mistyped commands and options, its reports on bad input scripts, and the layout
 * tools fmt and validate --check-format. Most tests loop over a table of arguments and expected
 * text, start a process per entry, and compare exit status, stdout and stderr. Status 2 stands for
 * bad arguments or files, 1 for a run that started and then failed. Expected text is mostly
 * matched as a fragment, so a line break inside it pins where a message starts or ends.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "support/test_support.h"

namespace {

using nlohmann::json;
using testing_support::runStackfort;
using testing_support::TempDir;

// The pages are compared with each other, and only a few landmarks with fixed text, so rewording a
// page does not break the test as long as the ways of asking for it still agree.
TEST(CommandHelpTest, ProgramAndEveryCommandExplainThemselves) {
    // The first element spells out its type because the loop's braced list takes its element type
    // from it; the bare braces after it could not supply one.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"help"}, {"--help"}, {"-h"}}) {
        const auto r = runStackfort(args);
        EXPECT_EQ(r.exitCode, 0) << args.front();
        // The two spaces before and the one after the name match an entry of the command list.
        // Without them "play" or "help" could be found in running text and the check would pass
        // with the entry gone.
        for (const char* command :
             {"play", "sim", "validate", "schema", "screenshot", "version", "help"})
            EXPECT_NE(r.out.find("  " + std::string(command) + " "), std::string::npos)
                << args.front() << " lists " << command << "\n"
                << r.out;
    }
    for (const char* command : {"play", "sim", "validate", "schema", "screenshot", "version"}) {
        const auto viaHelp = runStackfort({"help", command});
        const auto viaOption = runStackfort({command, "--help"});
        // Here -h comes after other arguments and must still win: the page is printed and the
        // command does not start on level 0.
        const auto viaShort = runStackfort({command, "--level", "0", "-h"});
        EXPECT_EQ(viaHelp.exitCode, 0) << command;
        EXPECT_EQ(viaOption.out, viaHelp.out) << command;
        EXPECT_EQ(viaShort.out, viaHelp.out) << command;
        // rfind with start position 0 can match only at the very beginning, so this is a
        // starts-with test.
        EXPECT_EQ(viaHelp.out.rfind("usage: stackfort", 0), 0u) << viaHelp.out;
        EXPECT_NE(viaHelp.out.find("example:\n  stackfort "), std::string::npos) << viaHelp.out;
    }
    // One page is read for its details: an option with a placeholder for its value, a default, and
    // a flag that takes no value.
    const auto sim = runStackfort({"help", "sim"});
    EXPECT_NE(sim.out.find("--dt S"), std::string::npos) << sim.out;
    EXPECT_NE(sim.out.find("(default: 0.02)"), std::string::npos) << sim.out;
    EXPECT_NE(sim.out.find("--bot"), std::string::npos) << sim.out;
}

// What must be given is said up front and at the option, where a default would otherwise stand.
TEST(CommandHelpTest, HelpSaysWhichOptionsAreRequired) {
    // Pairs a command with the fragments its page must hold. A fragment starting with a line break
    // is the summary line near the top; one in parentheses, or ending in "(required)", is the mark
    // at the option itself. An empty list says that the command can run with no arguments.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"sim",
         {"\nrequired: one of --level, --scene, --continue, --input\n",
          "(required: one of --level, --scene, --continue, --input)"}},
        {"screenshot",
         {"\nrequired: --out; one of --level, --scene, --input\n", "for JPEG (required)\n",
          "(required: one of --level, --scene, --input)"}},
        {"fmt", {"\nrequired: at least one FILE...\n", "in place (required)\n"}},
        {"play", {}},
        {"validate", {}},
    };
    for (const auto& [command, lines] : cases) {
        const std::string help = runStackfort({"help", command}).out;
        for (const std::string& line : lines)
            EXPECT_NE(help.find(line), std::string::npos) << command << ": " << line << "\n"
                                                          << help;
        // The inner loop checks nothing for an empty list, so such commands get the opposite test:
        // the word "required" may not occur anywhere on their page.
        if (lines.empty()) {
            EXPECT_EQ(help.find("required"), std::string::npos) << help;
        }
    }
}

// A type's schema printed alone still resolves: the definitions it refers to come with it.
TEST(CommandHelpTest, SchemaOfOneTypeCarriesWhatItRefersTo) {
    const auto r = runStackfort({"schema", "StackController"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json schema = json::parse(r.out);
    // The text is cut to 500 characters so that a failure does not print a whole schema.
    EXPECT_TRUE(schema["properties"].contains("_stack")) << r.out.substr(0, 500);
    std::vector<std::string> refs;
    // Collects the targets of $ref at any depth. It is a std::function, not a plain lambda,
    // because it calls itself by name. Arrays and objects are both walked; iterating over an
    // object yields its values.
    const std::function<void(const json&)> walk = [&](const json& j) {
        if (j.is_object() && j.contains("$ref")) refs.push_back(j["$ref"]);
        if (j.is_structured())
            for (const json& v : j) walk(v);
    };
    walk(schema);
    // Without a single reference the loop below would pass without having checked anything.
    ASSERT_FALSE(refs.empty());
    // A reference such as "#/$defs/X" loses its "#" and becomes the JSON pointer "/$defs/X". at()
    // throws when nothing stands at that place, which is how a definition left out of the output
    // shows up.
    for (const std::string& ref : refs)
        EXPECT_NO_THROW(schema.at(json::json_pointer(ref.substr(1)))) << ref;
}

// One command line, without the program's name, and a fragment that stderr must contain. A
// fragment that ends in a line break also demands that the message stops there.
struct UsageCase {
    std::vector<std::string> args;
    std::string message;
};

// Refusals share one shape: status 2, the message on stderr and nothing on stdout.
TEST(CommandHelpTest, MistypedCommandsAndOptionsAreRefusedWithTheClosestName) {
    // "--zzz" resembles no option, so its fragment ends right after the name: no suggestion may
    // follow. "-x" with no command is answered by play, the command taken when none is named.
    // Frames count from 0, so a run of 10 ends at frame 9 and a dump at 50 is refused. The last
    // case puts a file below the program's own binary, a parent that exists but is no folder.
    const std::vector<UsageCase> cases = {
        {{"smi", "--level", "0"}, "unknown command \"smi\" (did you mean sim?)"},
        {{"help", "screenshoot"}, "unknown command \"screenshoot\" (did you mean screenshot?)"},
        {{"sim", "--level", "0", "--secnds", "3"},
         "unknown option --secnds (did you mean --seconds?)"},
        {{"validate", "--dta", "x"}, "unknown option --dta (did you mean --data?)"},
        {{"play", "--levle", "1"}, "unknown option --levle (did you mean --level?)"},
        {{"sim", "--level", "0", "--zzz"}, "unknown option --zzz\n"},
        {{"sim", "--level=0", "--secnds=3"}, "unknown option --secnds (did you mean --seconds?)"},
        {{"sim", "--level=0", "--bot=yes"}, "--bot takes no value, got \"--bot=yes\""},
        {{"sim", "--level=0", "--frames=ten"}, "--frames expects a whole number"},
        {{"sim", "--level="}, "--level expects a whole number"},
        {{"sim", "-level", "0"}, "unknown option -level (did you mean --level?)"},
        {{"play", "-x"}, "stackfort play: unknown option -x"},
        {{"-x"}, "stackfort play: unknown option -x"},
        {{"--levle", "1"}, "stackfort play: unknown option --levle (did you mean --level?)"},
        {{"play", "level", "1"}, "unexpected argument \"level\" (did you mean --level?)"},
        {{"screenshot", "--level", "0", "--out", "a.png", "b.png"},
         "unexpected argument \"b.png\""},
        {{"version", "--short"}, "stackfort version: unknown option --short"},
        {{"sim", "--level", "0", "--seconds", "-5"}, "--seconds"},
        {{"sim", "--level", "0", "--stop-on", "gamefinished"},
         "--stop-on: no trace event is called \"gamefinished\" (did you mean game_finished?)"},
        {{"sim", "--level", "0", "--frames", "10", "--dump-at", "5,50"},
         "--dump-at 50 is past the last frame of the run (9)"},
        {{"sim", "--frames", "10"}, "stackfort sim: give one of --level, --scene, --continue"},
        {{"screenshot", "--level", "0"}, "stackfort screenshot: give --out\n"},
        {{"screenshot", "--out", "a.png"}, "stackfort screenshot: give one of --level, --scene"},
        {{"fmt"}, "stackfort fmt: give at least one FILE..."},
        {{"schema", "Helth"},
         "stackfort schema: no component or asset type is called \"Helth\" (did you mean "
         "Health?)"},
        {{"schema", "Health", "Turret"}, "stackfort schema: name at most one type, got \"Turret\""},
        {{"screenshot", "--level", "0", "--out", "level1.bmp"},
         "--out level1.bmp: name a .png file, or a .jpg or .jpeg one for JPEG"},
        {{"screenshot", "--level", "0", "--out", "/no/such/folder/a.jpg"},
         "--out /no/such/folder/a.jpg: no folder /no/such/folder\n"},
        {{"sim", "--level", "0", "--dump", "/no/such/folder/d.json"},
         "--dump /no/such/folder/d.json: no folder /no/such/folder\n"},
        {{"sim", "--level", "0", "--data", "/no/such/data"},
         "data folder /no/such/data: no such folder (name one with --data DIR)\n"},
        {{"sim", "--level", "0", "--audio-out", std::string(STACKFORT_BINARY) + "/a.wav"},
         std::string(STACKFORT_BINARY) + " is not a folder\n"},
    };
    for (const UsageCase& c : cases) {
        const auto r = runStackfort(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args.front() << " " << c.args.back();
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // Stdout stays empty so that a caller who reads a summary from it gets none from a refused
        // command.
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

// The event under test, the status it must lead to and a fragment of the report. The name only
// labels a failing case.
struct ScriptCase {
    std::string name;
    json event;
    int exitCode;
    std::string message;
};

// Each case runs a start click followed by one event; mistakes the file shows are refused before
// the run, the others fail as they fire and turn the run into a failure.
TEST(InputScriptErrorsTest, EveryBadEventIsReportedOnItsOwnLine) {
    // Status 2 cases are wrong in the file itself: unknown keys, no duration, points outside 0 to
    // 1, as with 540, 960 given in pixels. Status 1 cases are well formed but name an object,
    // component, method, field or value that the loaded level turns down, which is known only when
    // the event fires.
    const std::vector<ScriptCase> cases = {
        {"unknown event",
         {{"at", 0.6}, {"clik", "/Canvas/UIStart/StartButton"}},
         2,
         "/events/1/clik: unknown key \"clik\" (did you mean click?)"},
        {"unknown key name",
         {{"at", 0.6}, {"until", 0.8}, {"key", "F13"}},
         2,
         "/events/1/key: unknown key name \"F13\""},
        {"misspelt key name",
         {{"at", 0.6}, {"until", 0.8}, {"key", "Spcae"}},
         2,
         "unknown key name \"Spcae\" (did you mean Space?)"},
        {"zero duration",
         {{"at", 0.6}, {"until", 0.6}, {"stick", {1, 0}}},
         2,
         "/events/1/until: holds for no time"},
        {"negative duration",
         {{"at", 0.6}, {"until", 0.2}, {"key", "Space"}},
         2,
         "/events/1/until: holds for no time"},
        {"drag that never lifts",
         {{"at", 0.6}, {"drag", {{0.5, 0.7}, {0.5, 0.6}}}},
         2,
         "/events/1/until: a drag needs \"until\""},
        {"drag off the screen",
         {{"at", 0.6}, {"until", 0.8}, {"drag", {{0.5, 0.7}, {540, 960}}}},
         2,
         "/events/1/drag: expected [[x, y], [x, y]]: from and to, each from 0 to 1 of the screen"},
        {"misspelt click path",
         {{"at", 0.6}, {"click", "/Canvas/UIStart/StartButon"}},
         1,
         ": event 1 at 0.6 s (click): no object /Canvas/UIStart/StartButon (did you mean "
         "/Canvas/UIStart/StartButton?)"},
        {"click on no button",
         {{"at", 0.6}, {"click", "/Managers"}},
         1,
         "(click): /Managers has no UIButton"},
        {"unknown operation",
         {{"at", 0.6},
          {"invoke", {{"ref", "/Managers"}, {"component", "GameManager"}, {"method", "WinGam"}}}},
         1,
         "(invoke): GameManager has no operation WinGam (did you mean WinGame?)"},
        {"missing component",
         {{"at", 0.6},
          {"invoke", {{"ref", "/Managers"}, {"component", "Health"}, {"method", "TakeDamage"}}}},
         1,
         "(invoke): /Managers has no Health"},
        {"wrong argument type",
         {{"at", 0.6},
          {"invoke",
           {{"ref", "/Player"},
            {"component", "Health"},
            {"method", "TakeDamage"},
            {"args", {"lots"}}}}},
         1,
         "event 1 at 0.6 s (invoke): "},
        {"unknown field",
         {{"at", 0.6},
          {"set",
           {{"ref", "/Player"}, {"component", "Health"}, {"field", "_hitPoint"}, {"value", 1}}}},
         1,
         "(set): Health has no field _hitPoint (did you mean _hitPoints?)"},
        {"wrong value kind",
         {{"at", 0.6},
          {"set",
           {{"ref", "/Player"}, {"component", "Health"}, {"field", "_hitPoints"}, {"value", "x"}}}},
         1,
         "(set): value: "},
    };
    // The folder is shared and script.json is written anew for each case, so the cases must run
    // one after the other.
    TempDir dir;
    for (const ScriptCase& c : cases) {
        // The start click is event 0 and the tested event is event 1, hence "/events/1" and "event
        // 1" in the messages. Both times lie well inside the one-second run, so the tested event
        // is due before the run ends.
        const json script = {
            {"events", {{{"at", 0.5}, {"click", "/Canvas/UIStart/StartButton"}}, c.event}}};
        dir.write("script.json", script);
        const std::string file = (dir.path() / "script.json").string();
        const auto r = runStackfort({"sim", "--level", "0", "--seconds", "1", "--input", file});
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << "\n" << r.err;
        // Exactly one line break means exactly one line of report: a mistake may not be repeated
        // or bring follow-up errors with it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << "\n" << r.err;
        // An event that fails as it fires is reported with file, index and time at the start of
        // the line. The summary is still printed, with the game neither won nor lost.
        if (c.exitCode == 1) {
            EXPECT_EQ(r.err.rfind(file + ": event 1 at 0.6 s", 0), 0u) << r.err;
            EXPECT_EQ(json::parse(r.out)["result"], "running") << c.name;
        }
    }
}

// Takes one valid but badly laid out file and one truncated file through check, rewrite and check
// again. The order matters, since the later steps rely on fmt having rewritten the first file.
TEST(FormatCommandTest, FmtRewritesInTheCanonicalLayoutAndCheckFormatReportsTheRest) {
    TempDir dir;
    const std::string scene = (dir.path() / "mine.json").string();
    const std::string broken = (dir.path() / "broken.json").string();
    // Written as raw text, because passing a json value would leave the layout to the serializer.
    dir.write("mine.json", std::string(R"({"objects": [{"name": "Rock"}], "name": "Mine"})"));
    dir.write("broken.json", std::string("{\"name\": "));

    const auto before = runStackfort({"validate", "--check-format", scene});
    EXPECT_EQ(before.exitCode, 2);
    // The message includes the fmt command that repairs the file, with its path.
    EXPECT_NE(before.err.find("not in the canonical layout (stackfort fmt " + scene),
              std::string::npos)
        << before.err;
    // Without --check-format the same file passes: layout is not part of validity.
    EXPECT_EQ(runStackfort({"validate", scene}).exitCode, 0);

    // The good file is rewritten although the other one fails, while the status still reports the
    // failure.
    const auto fmt = runStackfort({"fmt", scene, broken});
    EXPECT_EQ(fmt.exitCode, 2);
    EXPECT_EQ(fmt.out, "rewrote " + scene + "\n");
    EXPECT_EQ(fmt.err.rfind(broken + ": /", 0), 0u) << fmt.err;
    EXPECT_EQ(runStackfort({"validate", "--check-format", scene}).exitCode, 0);
    // A file that does not parse must keep its bytes; a rewrite here would destroy what the user
    // still has to repair.
    std::ifstream in(broken);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{\"name\": ");
    // A second fmt has nothing left to rewrite and so prints no "rewrote" line.
    EXPECT_TRUE(runStackfort({"fmt", scene}).out.empty());
}

// Shipped files stay in the layout fmt writes, so an edit shows in a diff as what it changed.
TEST(FormatCommandTest, EveryShippedDataFileIsInTheCanonicalLayout) {
    // With no file named, validate goes through the shipped data.
    const auto r = runStackfort({"validate", "--check-format"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.rfind("ok: ", 0), 0u) << r.out;
}

}  // namespace
