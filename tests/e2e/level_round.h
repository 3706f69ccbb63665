#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/test_support.h"

// A level played headless from an input script up to the win, with what the end-to-end tests
// read of it: the trace, and a dump every second up to a second after the win.
class LevelRound {
  public:
    using json = nlohmann::json;

    // Plays `buildIndex` with the script `scenario` (a file of tests/scenarios) for at most
    // `seconds`. The run goes twice: once to find the frame of the win, once for the dumps.
    static LevelRound play(int buildIndex, const std::string& scenario, double seconds);

    const std::vector<json>& trace() const { return trace_; }
    const json& dumps() const { return dumps_; }
    // The frame in which `game_finished` was traced, or -1.
    long finishedFrame() const { return finishedFrame_; }
    const json* finished() const;

    // The first dump for which `test` holds, or null.
    template <class Test>
    const json* firstDump(Test test) const {
        for (const json& d : dumps_)
            if (test(d)) return &d;
        return nullptr;
    }

    static const json* object(const json& dump, const std::string& path);
    // The fields of the first `type` component on `path`; throws when there is none.
    static const json& fields(const json& dump, const std::string& path, const std::string& type);
    // Objects of the dump whose path starts with `prefix` and that carry a `type` component.
    static int count(const json& dump, const std::string& prefix, const std::string& type);

  private:
    std::vector<json> trace_;
    json dumps_;
    long finishedFrame_ = -1;
};

namespace level_round_detail {

constexpr long kDumpEvery = 60;  // frames: a second at the headless 60 Hz
constexpr long kAfterWin = 60;

inline std::vector<nlohmann::json> readTrace(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

}  // namespace level_round_detail

inline LevelRound LevelRound::play(int buildIndex, const std::string& scenario, double seconds) {
    using testing_support::runStackfort;
    LevelRound round;
    testing_support::TempDir out;
    const std::string script = (testing_support::scenarioDir() / scenario).string();
    const std::string level = std::to_string(buildIndex);
    const auto trace = out.path() / "trace.jsonl";
    const auto first = runStackfort({"sim", "--level", level, "--input", script, "--seconds",
                                     std::to_string(seconds), "--stop-on", "game_finished",
                                     "--trace", trace.string()});
    EXPECT_EQ(first.exitCode, 0) << first.err;
    round.trace_ = level_round_detail::readTrace(trace);
    for (const json& e : round.trace_)
        if (e["type"] == "analytics" && e["event"] == "game_finished") {
            round.finishedFrame_ = e["frame"].get<long>();
            break;
        }
    const long last = round.finishedFrame_ >= 0
                          ? round.finishedFrame_ + level_round_detail::kAfterWin
                          : static_cast<long>(seconds * 60);
    std::string at;
    for (long f = 0; f < last; f += level_round_detail::kDumpEvery) at += std::to_string(f) + ",";
    at += std::to_string(last);
    const auto dump = out.path() / "dump.json";
    const auto second =
        runStackfort({"sim", "--level", level, "--input", script, "--frames",
                      std::to_string(last + 1), "--dump", dump.string(), "--dump-at", at});
    EXPECT_EQ(second.exitCode, 0) << second.err;
    std::ifstream(dump) >> round.dumps_;
    return round;
}

inline const nlohmann::json* LevelRound::finished() const {
    for (const json& e : trace_)
        if (e["type"] == "analytics" && e["event"] == "game_finished") return &e;
    return nullptr;
}

inline const nlohmann::json* LevelRound::object(const json& dump, const std::string& path) {
    for (const json& o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

inline const nlohmann::json& LevelRound::fields(const json& dump, const std::string& path,
                                                const std::string& type) {
    if (const json* o = object(dump, path))
        for (const json& c : (*o)["components"])
            if (c["type"] == type) return c["fields"];
    throw std::runtime_error("no " + type + " on " + path);
}

inline int LevelRound::count(const json& dump, const std::string& prefix, const std::string& type) {
    int n = 0;
    for (const json& o : dump["objects"]) {
        if (o["path"].get<std::string>().rfind(prefix, 0) != 0) continue;
        for (const json& c : o["components"])
            if (c["type"] == type) {
                ++n;
                break;
            }
    }
    return n;
}
