#include "app/command_help.h"

#include <iostream>
#include <sstream>

#include "app/command_line.h"

namespace app {

namespace {

const OptionHelp kData{"data", "DIR", "the game's own data folder",
                       "folder of build.json, scenes, prefabs and assets"};
const OptionHelp kUserDir{"user-dir", "DIR", "a temporary folder, removed at exit",
                          "where progress and analytics are written"};
const OptionHelp kLevel{"level", "N", "0", "build index of the level in build.json"};
const OptionHelp kScene{"scene", "FILE", "none",
                        "a scene file anywhere on disk, instead of --level"};
const OptionHelp kSeed{"seed", "N", "1", "seed of the game's random numbers"};
const OptionHelp kInput{"input", "FILE", "none", "input script of timed clicks, keys and calls"};
const OptionHelp kBot{"bot", "", "off",
                      "let the autoplay bot play (exit 1 when it is held up and has not won)"};
const OptionHelp kRecord{"record", "FILE", "none",
                         "write every input the game receives as an input script (sim --input "
                         "replays the run)"};
const OptionHelp kTrace{"trace", "FILE", "none",
                        "write log lines, analytics, scene loads and sounds as JSON lines"};

std::vector<CommandHelp> buildCommands() {
    return {
        {"play",
         "stackfort [play] [--level N | --scene FILE] [--watch] [--size WxH] [--data DIR]",
         "play the game in a window (headless, the bot plays every level, when there is no "
         "display)",
         {{"level", "N", "the saved level", "build index of the level in build.json"},
          kScene,
          {"continue", "", "on", "start at the saved level (play always does unless told one)"},
          {"size", "WxH", "540x960", "window size in pixels"},
          {"watch", "", "off",
           "reload the scene when its files change on disk (headless too, until Ctrl-C)"},
          {"seconds", "S", "300", "game seconds the headless bot plays before giving up"},
          {"bot", "", "off", "let the autoplay bot play in the window"},
          kRecord,
          kTrace,
          kData,
          {"user-dir", "DIR", "$XDG_DATA_HOME/stackfort",
           "where progress and analytics are written"}},
         "",
         "stackfort play --level 1"},
        {"sim",
         "stackfort sim (--level N | --scene FILE | --continue) [--seconds S | --frames N] "
         "[options]",
         "run a level headless and print a one-line JSON summary",
         {kLevel,
          kScene,
          {"continue", "", "off", "start at the level saved in the user-data folder"},
          {"seconds", "S", "10", "real seconds to run"},
          {"frames", "N", "from --seconds", "frames to run instead of --seconds"},
          {"dt", "S", "0.016667", "frame time, from 0.0001 to 1"},
          {"fixed-dt", "S", "0.02", "physics step, from 0.0001 to 1"},
          {"time-scale", "X", "1", "game clock speed, from 0 to 100"},
          kInput,
          kBot,
          kRecord,
          kSeed,
          {"stop-on", "EVENT", "none",
           "stop at the first trace event of this type (game_finished, scene_loaded, ...)"},
          {"dump", "FILE", "none", "write the scene of the last frame (or --dump-at frames)"},
          {"dump-at", "F1,F2,...", "the last frame", "frames to dump, counted from 0"},
          kTrace,
          {"audio-out", "FILE.wav", "none",
           "record the game's mixed sound (16-bit PCM, 48 kHz, mono)"},
          kData,
          kUserDir},
         "",
         "stackfort sim --level 0 --bot --seconds 120 --stop-on game_finished"},
        {"validate",
         "stackfort validate [--data DIR] [--check-format] [FILE...]",
         "check scene, prefab and asset files (all of the data folder when none is named)",
         {kData,
          {"check-format", "", "off", "also report files not in the layout stackfort fmt writes"}},
         "FILE...  files to check",
         "stackfort validate data/scenes/level1.json"},
        {"schema",
         "stackfort schema",
         "print the JSON Schema of scene, prefab and asset files",
         {},
         "",
         "stackfort schema > stackfort.schema.json"},
        {"screenshot",
         "stackfort screenshot (--level N | --scene FILE) --out F.png [options]",
         "render one frame after a headless run and save it as PNG",
         {kLevel,
          kScene,
          {"out", "F.png", "required", "the picture to write"},
          {"seconds", "S", "0", "real seconds to run before the picture"},
          kInput,
          kBot,
          {"size", "WxH", "540x960", "picture size in pixels"},
          kSeed,
          kData,
          kUserDir},
         "",
         "stackfort screenshot --level 0 --seconds 2 --out level1.png"},
        {"fmt",
         "stackfort fmt FILE...",
         "rewrite scene, prefab and asset files in the one canonical layout",
         {},
         "FILE...  files to rewrite in place",
         "stackfort fmt data/scenes/level1.json"},
        {"version",
         "stackfort version",
         "print the program's version and the commit it was built from (also --version)",
         {},
         "",
         "stackfort version"},
        {"help",
         "stackfort help [COMMAND]",
         "show this help, or one command's (also --help or -h after any command)",
         {},
         "COMMAND  the command to explain",
         "stackfort help sim"},
    };
}

}  // namespace

std::vector<std::string> CommandHelp::valuedOptions() const {
    std::vector<std::string> out;
    for (const OptionHelp& o : options)
        if (!o.value.empty()) out.push_back(o.name);
    return out;
}

std::vector<std::string> CommandHelp::flagOptions() const {
    std::vector<std::string> out;
    for (const OptionHelp& o : options)
        if (o.value.empty()) out.push_back(o.name);
    return out;
}

std::string CommandHelp::text() const {
    std::ostringstream out;
    out << "usage: " << synopsis << "\n\n" << summary << "\n";
    if (!operands.empty()) out << "\narguments:\n  " << operands << "\n";
    if (!options.empty()) out << "\noptions:\n";
    for (const OptionHelp& o : options) {
        std::string head = "--" + o.name + (o.value.empty() ? "" : " " + o.value);
        if (head.size() < 22) head.resize(22, ' ');
        const std::string line = "  " + head + " " + o.description;
        const std::string defaultText = "(default: " + o.defaultText + ")";
        // Long entries put the default under the description rather than run off the terminal.
        if (line.size() + 1 + defaultText.size() <= 100)
            out << line << " " << defaultText << "\n";
        else
            out << line << "\n" << std::string(25, ' ') << defaultText << "\n";
    }
    out << "  --help, -h             show this help\n";
    out << "\nexample:\n  " << example << "\n";
    return out.str();
}

const std::vector<CommandHelp>& allCommands() {
    static const std::vector<CommandHelp> commands = buildCommands();
    return commands;
}

const CommandHelp* findCommand(const std::string& name) {
    for (const CommandHelp& c : allCommands())
        if (c.name == name) return &c;
    return nullptr;
}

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
        name.resize(12, ' ');
        out << "  " << name << c.summary << "\n";
    }
    out << "\nWithout a command, stackfort plays. 'stackfort help COMMAND' shows a command's "
           "options.\n";
    return out.str();
}

int usageError(const std::string& command, const std::string& message) {
    const CommandHelp* c = findCommand(command);
    std::cerr << "stackfort " << command << ": " << message << "\n";
    if (c) std::cerr << "usage: " << c->synopsis << "\n";
    std::cerr << "Try 'stackfort help " << command << "' for every option.\n";
    return kExitUsage;
}

}  // namespace app
