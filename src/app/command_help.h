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
    std::vector<OptionHelp> options;
    std::string operands;  // positional arguments, "" when there are none
    std::string example;

    std::vector<std::string> valuedOptions() const;
    std::vector<std::string> flagOptions() const;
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
