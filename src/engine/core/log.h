#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogSeverity { Info, Error };

// The game's info/error log. Lines go to stderr (unless silenced) and to every listener, which is
// how the trace records them.
class Log {
  public:
    using Listener = std::function<void(LogSeverity, std::string_view)>;

    static void info(std::string_view text);
    static void error(std::string_view text);
    static void write(LogSeverity severity, std::string_view text);
    // Whether a line written now goes anywhere (stderr or a listener): a caller whose line costs
    // allocations to build asks first.
    static bool heard();

    static int addListener(Listener listener);
    static void removeListener(int handle);
    static void setEchoToStderr(bool echo);
};

}  // namespace engine
