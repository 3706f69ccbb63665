#pragma once

#include <string>
#include <vector>

namespace app {

// One option of a command as its help shows it; `value` is empty for a flag.
struct OptionHelp {
    std::string name;
    std::string value;
    std::string defaultText;
    std::string description;
};

// What `stackfort help COMMAND` prints, and the options the command accepts.
struct CommandHelp {
    std::string name;
    std::string synopsis;
    std::string summary;
    std::vector<OptionHelp> options = {};
    // Options that must be given: each group names one option, or several of which one at least
    // must be given. The help shows them and the parser refuses a command line without them.
    std::vector<std::vector<std::string>> required = {};
    std::string operands = "";  // positional arguments, "" when there are none
    bool operandsRequired = false;
    std::string example = "";

    std::vector<std::string> valuedOptions() const;
    std::vector<std::string> flagOptions() const;
    // The group `option` belongs to among the required ones, or null.
    const std::vector<std::string>* requiredGroupOf(const std::string& option) const;
    // "--out" or "one of --level, --scene", as messages and the help say it.
    static std::string describeGroup(const std::vector<std::string>& group);
    std::string text() const;
};

const std::vector<CommandHelp>& allCommands();
// Null for a name that is not a command.
const CommandHelp* findCommand(const std::string& name);
// The program's own help: every command with its one-line summary.
std::string programHelp();
// Names of the commands, for "did you mean".
std::vector<std::string> commandNames();

// Prints "stackfort CMD: MESSAGE", the synopsis and where to find more; returns the usage status.
int usageError(const std::string& command, const std::string& message);

}  // namespace app
