/*
 * Turns a command's arguments into option values by name and a list of positional words, checked
 * against that command's CommandHelp. parse() walks the arguments once, stops at the first problem
 * with a message in `error`, and looks for missing options and operands last. Values are kept as
 * text, so a malformed number passes parse() and is refused only when number() or integer() reads
 * it with the caller's range. parse() adds to what is stored without clearing it, so each command
 * line needs a fresh object.
 */
#include "app/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "engine/io/name_suggestion.h"

namespace app {

bool CommandLine::parse(const std::vector<std::string>& args, const CommandHelp& command,
                        std::string& error) {
    const std::vector<std::string> valued = command.valuedOptions();
    const std::vector<std::string> flags = command.flagOptions();
    auto listed = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    std::vector<std::string> known;
    for (const OptionHelp& o : command.options) known.push_back("--" + o.name);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // rfind from position 0 can match only at the start, so this tests for a leading "--".
        // Below, a lone "-" counts as an ordinary word, while "-5" or "-o" is refused as an
        // option.
        if (a.rfind("--", 0) != 0) {
            // A word the command has no use for would otherwise be dropped without a sign.
            if (a.size() > 1 && a[0] == '-') {
                error = "unknown option " + a + engine::didYouMean(a, known);
                return false;
            }
            if (command.operands.empty()) {
                // Most often an option whose dashes were left out.
                const std::string option = "--" + a;
                error = "unexpected argument \"" + a + "\"" +
                        (listed(known, option) ? " (did you mean " + option + "?)"
                                               : engine::didYouMean(option, known));
                return false;
            }
            positional_.push_back(a);
            continue;
        }
        // "--name=value" is the same option as "--name value".
        std::string name = a.substr(2);
        std::optional<std::string> attached;
        // Splits at the first '=' only: "--out=a=b" gives "out" the value "a=b". "--out=" attaches
        // an empty value, which differs from attaching none and does not take the next argument.
        if (const auto eq = name.find('='); eq != std::string::npos) {
            attached = name.substr(eq + 1);
            name.resize(eq);
        }
        if (listed(flags, name)) {
            if (attached) {
                error = "--" + name + " takes no value, got \"" + a + "\"";
                return false;
            }
            // The empty text only marks the flag as given, which is what has() tests.
            values_[name] = "";
        } else if (listed(valued, name)) {
            if (!attached && i + 1 >= args.size()) {
                error = "--" + name + " needs a value";
                return false;
            }
            // ++i steps over the value so that the loop does not read it as an argument. The next
            // argument is taken whatever it looks like, "-5" included, and a repeated option keeps
            // its last value.
            values_[name] = attached ? *attached : args[++i];
        } else {
            error = "unknown option --" + name + engine::didYouMean("--" + name, known);
            return false;
        }
    }
    // Has to wait for the end of the loop, since a required option may come anywhere among the
    // arguments.
    for (const std::vector<std::string>& group : command.required) {
        if (std::none_of(group.begin(), group.end(), [&](auto& o) { return has(o); })) {
            error = "give " + CommandHelp::describeGroup(group);
            return false;
        }
    }
    if (command.operandsRequired && positional_.empty()) {
        // Names only the first word of the operands: "FILE [FILE...]" gives "FILE". Without a
        // space, find returns npos and substr keeps the whole text.
        error = "give at least one " + command.operands.substr(0, command.operands.find(' '));
        return false;
    }
    return true;
}

std::optional<std::string> CommandLine::get(const std::string& name) const {
    auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

namespace {

// A stream drops trailing zeros, so 0.5 prints as "0.5" where std::to_string would give
// "0.500000".
std::string shortest(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

}  // namespace

bool CommandLine::number(const std::string& name, double& out, double min, double max,
                         std::string& error) const {
    auto v = get(name);
    if (!v) return true;
    char* end = nullptr;
    // strtod stops at the first character it cannot use, so "3x" leaves `end` on the 'x' and is
    // refused. Empty text leaves `end` on the terminator and needs its own test.
    const double d = std::strtod(v->c_str(), &end);
    // The negated test also refuses NaN; infinities fail the range.
    if (v->empty() || *end != '\0' || !(d >= min && d <= max)) {
        error = "--" + name + " expects a number from " + shortest(min) + " to " + shortest(max) +
                ", got \"" + *v + "\"";
        return false;
    }
    out = d;
    return true;
}

bool CommandLine::integer(const std::string& name, long long& out, long long min, long long max,
                          std::string& error) const {
    auto v = get(name);
    if (!v) return true;
    char* end = nullptr;
    // strtoll reports overflow through errno but does not reset it on success, so an older ERANGE
    // would refuse a good value. The clamped result alone could pass when `max` is the largest
    // long long.
    errno = 0;
    const long long n = std::strtoll(v->c_str(), &end, 10);
    if (v->empty() || *end != '\0' || errno == ERANGE || n < min || n > max) {
        error = "--" + name + " expects a whole number from " + std::to_string(min) + " to " +
                std::to_string(max) + ", got \"" + *v + "\"";
        return false;
    }
    out = n;
    return true;
}

}  // namespace app
