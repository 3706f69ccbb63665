// How long each level of the build list takes to load as the first load of a new process: with
// its navigation bake kept in the user cache folder by an earlier run (the target, at most 10 ms),
// and with an empty cache folder, when it is baked (reported). Every load runs in a child process
// of its own, so nothing this process has loaded before helps it.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "app/game_session.h"
#include "app/headless_user_dir.h"
#include "engine/platform/user_data.h"
#include "per_level.h"

namespace {

constexpr int kRuns = 5;

// The milliseconds of one level's load in a new process with `cacheHome` as XDG_CACHE_HOME; none
// when it failed.
std::optional<double> firstLoadMs(int level, const std::filesystem::path& cacheHome) {
    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        setenv("XDG_CACHE_HOME", cacheHome.c_str(), 1);
        bool loaded = false;
        {
            // Its own scope: the user-data folder is removed before the child exits.
            const app::HeadlessUserDir userDir(std::nullopt);
            app::SessionOptions options;
            options.level = level;
            std::vector<std::string> errors;
            const auto begin = std::chrono::steady_clock::now();
            loaded = app::GameSession::start(options, errors) != nullptr;
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                    .count();
            if (loaded) (void)!write(out[1], &ms, sizeof ms);
        }
        _exit(loaded ? 0 : 1);
    }
    close(out[1]);
    double ms = 0;
    const bool got = child > 0 && read(out[0], &ms, sizeof ms) == sizeof ms;
    close(out[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return got ? std::optional<double>(ms) : std::nullopt;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void LevelFirstLoad(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const auto scratch = engine::UserData::makeTemporary();
    std::vector<double> kept, baked;
    for (auto _ : state) {
        for (int run = 0; run < kRuns; ++run) {
            const auto empty = scratch / ("empty" + std::to_string(run));
            const auto bake = firstLoadMs(level, empty);  // bakes, and keeps it in `empty`
            const auto read = firstLoadMs(level, empty);
            if (!bake || !read) {
                std::filesystem::remove_all(scratch);
                return state.SkipWithError("the level does not load");
            }
            baked.push_back(*bake);
            kept.push_back(*read);
        }
    }
    std::filesystem::remove_all(scratch);
    state.counters["first_load_ms"] = median(kept);
    state.counters["first_load_unbaked_ms"] = median(baked);
    state.SetLabel("target: first_load_ms <= 10");
}

const bool registered = bench_levels::registerPerLevel("LevelFirstLoad", LevelFirstLoad);

}  // namespace
