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

    static int addListener(Listener listener);
    static void removeListener(int handle);
    static void setEchoToStderr(bool echo);
};

}  // namespace engine
