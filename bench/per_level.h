#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/io/build_list.h"

namespace bench_levels {

// Registers `run` once per level of the build list (its argument is the build index, run once),
// so a new level is measured without a change to the benchmark.
inline bool registerPerLevel(const char* name, void (*run)(benchmark::State&)) {
    engine::BuildList build;
    std::vector<std::string> errors;
    build.load(STACKFORT_DATA_DIR, errors);
    const int levels = static_cast<int>(build.scenes().size());
    benchmark::RegisterBenchmark(name, run)
        ->ArgName("build_index")
        ->DenseRange(0, std::max(0, levels - 1))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    return true;
}

}  // namespace bench_levels
