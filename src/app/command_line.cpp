/*
 * Sorts a command's arguments into named options and positional ones, then hands them out as text
 * or as range-checked numbers. parse() has to run first; the getters only read what it stored.
 */
#include "app/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "engine/io/name_suggestion.h"

namespace app {

// Expects the arguments after the command name, since a word without leading dashes becomes
// positional. When an option is repeated, the last value wins. On failure, what was read before
// the bad argument stays stored.
bool CommandLine::parse(const std::vector<std::string>& args, const CommandHelp& command,
                        std::string& error) {
    const std::vector<std::string> valued = command.valuedOptions();
    const std::vector<std::string> flags = command.flagOptions();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.rfind("--", 0) != 0) {
            positional_.push_back(a);
            continue;
        }
        const std::string name = a.substr(2);
        if (std::find(flags.begin(), flags.end(), name) != flags.end()) {
            // The empty text only marks the flag as present, for has() to find.
            values_[name] = "";
        } else if (std::find(valued.begin(), valued.end(), name) != valued.end()) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            // The next argument is taken whatever it looks like, so "--seed -5" yields "-5".
            values_[name] = args[++i];
        } else {
            std::vector<std::string> known;
            for (const OptionHelp& o : command.options) known.push_back("--" + o.name);
            error = "unknown option " + a + engine::didYouMean(a, known);
            return false;
        }
    }
    return true;
}

std::optional<std::string> CommandLine::get(const std::string& name) const {
    auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

namespace {

// Stream output drops trailing zeros: a limit of 0.0001 prints as such, where std::to_string would
// give 0.000100.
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
    // strtoll sets errno on overflow but never clears it, so an old ERANGE would otherwise reject
    // a good number.
    errno = 0;
    const long long n = std::strtoll(v->c_str(), &end, 10);
    // Text left after the digits is refused, so "12x" and "1.5" both fail, and out keeps its
    // value.
    if (v->empty() || *end != '\0' || errno == ERANGE || n < min || n > max) {
        error = "--" + name + " expects a whole number from " + std::to_string(min) + " to " +
                std::to_string(max) + ", got \"" + *v + "\"";
        return false;
    }
    out = n;
    return true;
}

}  // namespace app
