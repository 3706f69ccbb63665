// How long each level of the build list takes to load as the first load of a new process: with
// its navigation bake kept in the user cache folder by an earlier run (the target, at most 10 ms),
// and with an empty cache folder, when it is baked (reported). Every first load runs in a child
// process of its own, so nothing this process has loaded before helps it; the child then loads the
// level again in a new session, as a player restarting it does (reported).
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

struct LoadMs {
    double first = 0;
    double again = 0;
};

// The milliseconds one level takes to load into a new session. The session is closed after the
// clock is read: closing it is no part of the load.
double sessionLoadMs(int level, bool& loaded) {
    app::SessionOptions options;
    options.level = level;
    std::vector<std::string> errors;
    const auto begin = std::chrono::steady_clock::now();
    const auto session = app::GameSession::start(options, errors);
    const auto end = std::chrono::steady_clock::now();
    loaded = session != nullptr;
    return std::chrono::duration<double, std::milli>(end - begin).count();
}

// The milliseconds of one level's load in a new process with `cacheHome` as XDG_CACHE_HOME, and of
// loading it again in that process; none when either failed.
std::optional<LoadMs> loadMs(int level, const std::filesystem::path& cacheHome) {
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
            LoadMs ms;
            ms.first = sessionLoadMs(level, loaded);
            if (loaded) ms.again = sessionLoadMs(level, loaded);
            if (loaded) (void)!write(out[1], &ms, sizeof ms);
        }
        _exit(loaded ? 0 : 1);
    }
    close(out[1]);
    LoadMs ms;
    const bool got = child > 0 && read(out[0], &ms, sizeof ms) == sizeof ms;
    close(out[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return got ? std::optional<LoadMs>(ms) : std::nullopt;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void LevelFirstLoad(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const auto scratch = engine::UserData::makeTemporary();
    std::vector<double> kept, baked, again;
    for (auto _ : state) {
        for (int run = 0; run < kRuns; ++run) {
            const auto empty = scratch / ("empty" + std::to_string(run));
            const auto bake = loadMs(level, empty);  // bakes, and keeps it in `empty`
            const auto read = loadMs(level, empty);
            if (!bake || !read) {
                std::filesystem::remove_all(scratch);
                return state.SkipWithError("the level does not load");
            }
            baked.push_back(bake->first);
            kept.push_back(read->first);
            again.push_back(read->again);
        }
    }
    std::filesystem::remove_all(scratch);
    state.counters["first_load_ms"] = median(kept);
    state.counters["first_load_unbaked_ms"] = median(baked);
    state.counters["repeated_load_ms"] = median(again);
    state.SetLabel("target: first_load_ms <= 10");
}

const bool registered = bench_levels::registerPerLevel("LevelFirstLoad", LevelFirstLoad);

}  // namespace
