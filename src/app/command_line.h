#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/command_help.h"

namespace app {

// Parsed "--name value" options and positional arguments of one command.
class CommandLine {
  public:
    // Accepts the options `command` lists: those with a value take the next argument or the text
    // after "--name=", flags (--bot) none. An unknown option, or a word given to a command that
    // takes none, is an error that names the closest known option; so is a required option or
    // operand left out.
    bool parse(const std::vector<std::string>& args, const CommandHelp& command,
               std::string& error);

    bool has(const std::string& name) const { return values_.count(name) > 0; }
    std::optional<std::string> get(const std::string& name) const;
    // Numeric options, checked before anything runs: false with an error naming the option when
    // the value is not a finite number (or not a whole one) within [min, max]. An option not
    // given leaves `out` as it is.
    bool number(const std::string& name, double& out, double min, double max,
                std::string& error) const;
    bool integer(const std::string& name, long long& out, long long min, long long max,
                 std::string& error) const;
    const std::vector<std::string>& positional() const { return positional_; }

  private:
    std::map<std::string, std::string> values_;
    std::vector<std::string> positional_;
};

// Exit statuses of the command line.
enum ExitCode { kExitOk = 0, kExitFailure = 1, kExitUsage = 2 };

int runSim(const std::vector<std::string>& args);
int runValidate(const std::vector<std::string>& args);
int runSchema(const std::vector<std::string>& args);
int runFmt(const std::vector<std::string>& args);
int runPlay(const std::vector<std::string>& args);
int runScreenshot(const std::vector<std::string>& args);

}  // namespace app
