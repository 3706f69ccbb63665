/*
 * Holds the table of the program's commands and writes the help texts from it. buildCommands fills
 * the table once, allCommands keeps it for the life of the process, and findCommand hands out
 * pointers into it. The lists of valued options, flags and required groups are read from the same
 * entries as the printed help, so a change to an entry reaches them all. An option with an empty
 * value placeholder counts as a flag everywhere.
 */
#include "app/command_help.h"

#include <algorithm>
#include <iostream>
#include <sstream>

#include "app/command_line.h"

namespace app {

namespace {

// The fields are name, value placeholder, default and description. Entries named here are copied
// into several commands, so an edit shows in the help of each. The copying needs them constructed
// first: a static initialiser in another source file must not be the first to call allCommands.
const OptionHelp kData{"data", "DIR", "the game's own data folder",
                       "folder of build.json, scenes, prefabs and assets"};
// Used by sim and screenshot. play spells out its own user-dir entry because its default is a
// lasting folder.
const OptionHelp kUserDir{"user-dir", "DIR", "a temporary folder, removed at exit",
                          "where progress and analytics are written"};
// The default is empty because sim and screenshot, which use this entry, list level in a required
// group, and the help then prints that group instead. A command where the level is optional needs
// an entry with a default, as play has.
const OptionHelp kLevel{"level", "N", "", "build index of the level in build.json"};
// play shows the default; sim and screenshot show the required group in its place.
const OptionHelp kScene{"scene", "FILE", "none",
                        "a scene file anywhere on disk, instead of --level"};
const OptionHelp kSeed{"seed", "N", "1", "seed of the game's random numbers"};
const OptionHelp kInput{"input", "FILE", "none",
                        "input script of timed clicks, keys and calls; a recording also gives the "
                        "level, seed, clocks, frame times, screens and saved progress it began "
                        "with"};
// The empty placeholder makes this a flag: it appears as --bot with no value after it.
const OptionHelp kBot{"bot", "", "off",
                      "let the autoplay bot play (exit 1 when it is held up and has not won)"};
const OptionHelp kRecord{"record", "FILE", "none",
                         "write every input the game receives as an input script (sim --input "
                         "replays the run)"};
const OptionHelp kTrace{"trace", "FILE", "none",
                        "write log lines, analytics, scene loads and sounds as JSON lines"};

// The order here is the order in which the program's help and commandNames list the commands.
// Members left out of an entry keep their defaults, so a command without required groups, such as
// play, has nothing mandatory.
std::vector<CommandHelp> buildCommands() {
    // Each inner list of required is one group of alternatives, named without dashes. screenshot
    // has two, which its help prints as "required: --out; one of --level, --scene, --input". A
    // name in a group should match an option of the same command, or its option line will not show
    // the requirement.
    return {
        {.name = "play",
         .synopsis =
             "stackfort [play] [--level N | --scene FILE] [--watch] [--size WxH] [--data DIR]",
         .summary = "play the game in a window (headless, the bot plays every level, when there "
                    "is no display)",
         .options = {{"level", "N", "the saved level", "build index of the level in build.json"},
                     kScene,
                     {"continue", "", "on",
                      "start at the saved level (play always does unless told one)"},
                     {"size", "WxH", "540x960", "window size in pixels"},
                     {"watch", "", "off",
                      "reload the scene when its files change on disk (headless too, until "
                      "Ctrl-C)"},
                     {"seconds", "S", "300",
                      "game seconds the headless bot plays before giving up"},
                     {"bot", "", "off", "let the autoplay bot play in the window"},
                     kRecord,
                     {"dump", "FILE", "none",
                      "write the scene as the play ends, as sim --dump does (to check a replay "
                      "of --record against)"},
                     kTrace,
                     kData,
                     {"user-dir", "DIR", "$XDG_DATA_HOME/stackfort",
                      "where progress and analytics are written"}},
         .example = "stackfort play --level 1"},
        {.name = "sim",
         .synopsis = "stackfort sim (--level N | --scene FILE | --continue | --input FILE) "
                     "[--seconds S | --frames N] [options]",
         .summary = "run a level headless and print a one-line JSON summary",
         .options = {kLevel,
                     kScene,
                     {"continue", "", "off", "start at the level saved in the user-data folder"},
                     {"seconds", "S", "10, or a recording's length", "real seconds to run"},
                     {"frames", "N", "from --seconds", "frames to run instead of --seconds"},
                     {"dt", "S", "0.016667, or a recording's own", "frame time, from 0.0001 to 1"},
                     {"fixed-dt", "S", "0.02", "physics step, from 0.0001 to 1"},
                     {"time-scale", "X", "1", "game clock speed, from 0 to 100"},
                     kInput,
                     kBot,
                     kRecord,
                     kSeed,
                     {"stop-on", "EVENT", "none",
                      "stop at the first trace event of this type (game_finished, scene_loaded, "
                      "...)"},
                     {"dump", "FILE", "none",
                      "write the scene of the last frame (or --dump-at frames)"},
                     {"dump-at", "F1,F2,...", "the last frame", "frames to dump, counted from 0"},
                     kTrace,
                     {"audio-out", "FILE.wav", "none",
                      "record the game's mixed sound (16-bit PCM, 48 kHz, mono)"},
                     {"progress", "", "on when stderr is a terminal",
                      "a line on stderr every 10 s of wall time: frame, game time, rate"},
                     kData,
                     kUserDir},
         .required = {{"level", "scene", "continue", "input"}},
         .example = "stackfort sim --level 0 --bot --seconds 120 --stop-on game_finished"},
        {.name = "validate",
         .synopsis = "stackfort validate [--data DIR] [--check-format] [FILE...]",
         .summary =
             "check scene, prefab and asset files (all of the data folder when none is named)",
         .options = {kData,
                     {"check-format", "", "off",
                      "also report files not in the layout stackfort fmt writes"}},
         .operands = "FILE...  files to check",
         .example = "stackfort validate data/scenes/level1.json"},
        {.name = "schema",
         .synopsis = "stackfort schema [TYPE]",
         .summary = "print the JSON Schema of scene, prefab and asset files, or of one type's "
                    "fields",
         .operands = "TYPE  a component or asset type, e.g. Turret",
         .example = "stackfort schema > stackfort.schema.json"},
        {.name = "screenshot",
         .synopsis =
             "stackfort screenshot (--level N | --scene FILE | --input FILE) --out F.png [options]",
         .summary = "render a frame after a headless run into a PNG or JPEG (needs a display)",
         .options = {kLevel,
                     kScene,
                     {"out", "F.png", "", "the picture to write: .png, or .jpg/.jpeg for JPEG"},
                     {"seconds", "S", "0, or a recording's length",
                      "real seconds to run before the picture"},
                     kInput,
                     kBot,
                     {"size", "WxH", "540x960, or a recording's last screen",
                      "picture size in pixels"},
                     kSeed,
                     kData,
                     kUserDir},
         .required = {{"out"}, {"level", "scene", "input"}},
         .example = "stackfort screenshot --level 0 --seconds 2 --out level1.png"},
        {.name = "fmt",
         .synopsis = "stackfort fmt FILE...",
         .summary = "rewrite scene, prefab and asset files in the one canonical layout",
         .operands = "FILE...  files to rewrite in place",
         .operandsRequired = true,
         .example = "stackfort fmt data/scenes/level1.json"},
        {.name = "version",
         .synopsis = "stackfort version",
         .summary = "print the program's version and the commit it was built from (also "
                    "--version, after any command too)",
         .example = "stackfort version"},
        {.name = "help",
         .synopsis = "stackfort help [COMMAND]",
         .summary = "show this help, or one command's (also --help or -h after any command)",
         .operands = "COMMAND  the command to explain",
         .example = "stackfort help sim"},
    };
}

}  // namespace

// Names come without dashes and in table order. For validate this gives data, while check-format
// goes to flagOptions; between them the two cover each option exactly once. --help is in neither,
// as it is not part of the table.
std::vector<std::string> CommandHelp::valuedOptions() const {
    std::vector<std::string> out;
    for (const OptionHelp& o : options)
        if (!o.value.empty()) out.push_back(o.name);
    return out;
}

// The counterpart of valuedOptions, split on the same test, so giving an option a placeholder
// moves it from this list to the other.
std::vector<std::string> CommandHelp::flagOptions() const {
    std::vector<std::string> out;
    for (const OptionHelp& o : options)
        if (o.value.empty()) out.push_back(o.name);
    return out;
}

// Takes the name without dashes and returns the first group holding it, or null when the option
// may be left out. The pointer leads into this object, so it must not outlive it; for entries of
// allCommands it lasts as long as the table.
const std::vector<std::string>* CommandHelp::requiredGroupOf(const std::string& option) const {
    for (const std::vector<std::string>& group : required)
        if (std::find(group.begin(), group.end(), option) != group.end()) return &group;
    return nullptr;
}

// {"out"} gives "--out", and {"level", "scene"} gives "one of --level, --scene".
std::string CommandHelp::describeGroup(const std::vector<std::string>& group) {
    std::string text = group.size() > 1 ? "one of " : "";
    for (std::size_t i = 0; i < group.size(); ++i) text += (i ? ", --" : "--") + group[i];
    return text;
}

// Sections appear only when the command has something for them, apart from the options, which
// always end with the --help line. Whether an option is shown as required comes from
// requiredGroupOf, not from the option's own entry.
std::string CommandHelp::text() const {
    std::ostringstream out;
    out << "usage: " << synopsis << "\n\n" << summary << "\n";
    // operandsRequired counts too: fmt has no required group, yet needs a file.
    if (!required.empty() || operandsRequired) {
        out << "\nrequired: ";
        for (std::size_t i = 0; i < required.size(); ++i)
            out << (i ? "; " : "") << describeGroup(required[i]);
        // The operand's name is the text before the first space, so "FILE...  files to rewrite in
        // place" yields "at least one FILE...". The operands text therefore has to start with the
        // name.
        if (operandsRequired)
            out << (required.empty() ? "" : "; ") << "at least one "
                << operands.substr(0, operands.find(' '));
        out << "\n";
    }
    if (!operands.empty())
        out << "\narguments:\n  " << operands << (operandsRequired ? " (required)" : "") << "\n";
    // Printed even for a command without options, such as version, because the --help line below
    // belongs under it.
    out << "\noptions:\n";
    for (const OptionHelp& o : options) {
        std::string head = "--" + o.name + (o.value.empty() ? "" : " " + o.value);
        // Padding lines the descriptions up. The size check matters, since resize would cut a
        // longer head; such a head is kept whole and pushes its description to the right.
        if (head.size() < 22) head.resize(22, ' ');
        // Two spaces, 22 for the head and one more put the description at column 25, the same
        // indent a note gets on its own line. The three numbers have to change together.
        const std::string line = "  " + head + " " + o.description;
        // An option that must be given has no default to show.
        const std::vector<std::string>* group = requiredGroupOf(o.name);
        // In screenshot, --out gets "(required)" and --level gets "(required: one of --level,
        // --scene, --input)", while --seed, in no group, gets "(default: 1)". The note stays on
        // the line up to 100 characters in total: a line of 70 has room for a note of 29, but one
        // of 30 goes underneath.
        const std::string note = !group               ? "(default: " + o.defaultText + ")"
                                 : group->size() == 1 ? std::string("(required)")
                                                      : "(required: " + describeGroup(*group) + ")";
        // Long entries put the note under the description rather than run off the terminal.
        if (line.size() + 1 + note.size() <= 100)
            out << line << " " << note << "\n";
        else
            out << line << "\n" << std::string(25, ' ') << note << "\n";
    }
    // Spaced by hand to the same column 25, so it does not follow a change of the padding above.
    out << "  --help, -h             show this help\n";
    out << "\nexample:\n  " << example << "\n";
    return out.str();
}

// Built on the first call and not changed afterwards, so references and pointers into it stay
// valid until the program ends.
const std::vector<CommandHelp>& allCommands() {
    static const std::vector<CommandHelp> commands = buildCommands();
    return commands;
}

// The match is exact, case included. An unknown name gives null, which callers have to check for.
const CommandHelp* findCommand(const std::string& name) {
    for (const CommandHelp& c : allCommands())
        if (c.name == name) return &c;
    return nullptr;
}

// Returns copies in table order, which the caller may sort or change without touching the table.
std::vector<std::string> commandNames() {
    std::vector<std::string> out;
    for (const CommandHelp& c : allCommands()) out.push_back(c.name);
    return out;
}

std::string programHelp() {
    std::ostringstream out;
    out << "usage: stackfort [COMMAND] [OPTIONS]\n\n"
           "Stackfort: stack resources, feed the stations, bring down the castles.\n\n"
           "commands:\n";
    for (const CommandHelp& c : allCommands()) {
        std::string name = c.name;
        // Pads the names so that the summaries line up. resize would also cut a name of more than
        // 12 characters; the longest now is screenshot, with 10.
        name.resize(12, ' ');
        out << "  " << name << c.summary << "\n";
    }
    out << "\nWithout a command, stackfort plays. 'stackfort help COMMAND' shows a command's "
           "options.\n";
    return out.str();
}

// Writes to standard error only and does not end the program: the caller has to pass the returned
// code on as the exit status.
int usageError(const std::string& command, const std::string& message) {
    const CommandHelp* c = findCommand(command);
    std::cerr << "stackfort " << command << ": " << message << "\n";
    // An unknown command has no synopsis to show, so only the message and the hint are printed.
    if (c) std::cerr << "usage: " << c->synopsis << "\n";
    std::cerr << "Try 'stackfort help " << command << "' for every option.\n";
    return kExitUsage;
}

}  // namespace app
