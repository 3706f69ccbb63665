/*
 * Writes a line to stderr while echo is on, then passes it to the listeners in the order they were
 * added. All calls share one state, built on first use.
 */
#include "engine/core/log.h"

#include <iostream>

namespace engine {

namespace {
struct LogState {
    std::vector<std::pair<int, Log::Listener>> listeners;
    int nextHandle = 1;
    bool echo = true;
};
LogState& state() {
    static LogState s;
    return s;
}
}  // namespace

void Log::info(std::string_view text) { write(LogSeverity::Info, text); }
void Log::error(std::string_view text) { write(LogSeverity::Error, text); }

void Log::write(LogSeverity severity, std::string_view text) {
    auto& s = state();
    if (s.echo)
        std::cerr << (severity == LogSeverity::Error ? "[error] " : "[info] ") << text << '\n';
    // A listener must not add or remove listeners from inside its call, as the vector is being
    // walked here.
    for (auto& [handle, listener] : s.listeners) listener(severity, text);
}

bool Log::heard() {
    const auto& s = state();
    return s.echo || !s.listeners.empty();
}

int Log::addListener(Listener listener) {
    auto& s = state();
    s.listeners.emplace_back(s.nextHandle, std::move(listener));
    // Handles count up from 1 and are not reused.
    return s.nextHandle++;
}

void Log::removeListener(int handle) {
    auto& l = state().listeners;
    std::erase_if(l, [&](const auto& entry) { return entry.first == handle; });
}

void Log::setEchoToStderr(bool echo) { state().echo = echo; }

}  // namespace engine
