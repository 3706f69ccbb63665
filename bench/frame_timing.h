#pragma once

// Times a run of frames after a warm-up, and counts the heap allocations made while timing.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <numeric>
#include <vector>

#include "alloc_counter.h"

namespace frame_timing {

struct Figures {
    double median = 0, p95 = 0, max = 0;
    // Work done every few frames (units looking around) shows in the mean, not the median.
    double mean = 0;
    double allocsPerFrame = 0;
};

inline Figures figures(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    const double total = std::accumulate(ms.begin(), ms.end(), 0.0);
    return {ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back(),
            total / static_cast<double>(ms.size())};
}

template <class Frame>
Figures timeFrames(int warmUpFrames, int frames, Frame&& frame) {
    for (int i = 0; i < warmUpFrames; ++i) frame();
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(frames));
    const std::size_t allocsBefore = bench_alloc::count.load(std::memory_order_relaxed);
    bench_alloc::explain = true;
    bench_alloc::resetWorst();
    for (int i = 0; i < frames; ++i) {
        bench_alloc::beginFrame();
        const auto t0 = std::chrono::steady_clock::now();
        frame();
        bench_alloc::endFrame(static_cast<std::size_t>(i));
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    bench_alloc::explain = false;
    const std::size_t allocs = bench_alloc::count.load(std::memory_order_relaxed) - allocsBefore;
    Figures f = figures(std::move(ms));
    f.allocsPerFrame = static_cast<double>(allocs) / frames;
    return f;
}

}  // namespace frame_timing
