#pragma once

#include <cxxabi.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

// Counts heap allocations of the whole program. Include in exactly one benchmark source of a
// program: it replaces the global allocation functions.
//
// While `explain` is set (around the frames that should allocate nothing) each allocation's call
// stack is kept, without allocating, for the frame it happened in; a benchmark marks frames with
// beginFrame/endFrame and prints the sources of its worst frame with printWorstFrame. With
// STACKFORT_TRACE_ALLOCS=1 in the environment every such allocation also prints its stack to
// stderr as it happens.
namespace bench_alloc {
inline std::atomic<std::size_t> count{0};
inline std::atomic<bool> explain{false};

struct FrameSources {
    static constexpr int kKept = 8, kDepth = 16;
    std::size_t allocations = 0;
    int depth[kKept] = {};
    void* stacks[kKept][kDepth] = {};
};
inline FrameSources current, worst;
inline std::size_t worstFrameIndex = 0;

// Loads what backtrace needs before any frame is watched, since that first load allocates.
inline const bool backtraceReady = [] {
    void* frame[1];
    return backtrace(frame, 1) >= 0;
}();

inline void resetWorst() {
    worst = {};
    worstFrameIndex = 0;
}
inline void beginFrame() { current.allocations = 0; }
inline void endFrame(std::size_t frameIndex) {
    if (current.allocations <= worst.allocations) return;
    worst = current;
    worstFrameIndex = frameIndex;
}

// "what: frame N made K allocations", then where the first few came from, demangled.
inline void printWorstFrame(const char* what) {
    std::fprintf(stderr, "%s: worst frame %zu made %zu allocations\n", what, worstFrameIndex,
                 worst.allocations);
    const int kept =
        static_cast<int>(std::min<std::size_t>(worst.allocations, FrameSources::kKept));
    for (int a = 0; a < kept; ++a) {
        std::fprintf(stderr, "  allocation %d:\n", a + 1);
        char** names = backtrace_symbols(worst.stacks[a], worst.depth[a]);
        // The first two frames are the counter and operator new.
        for (int f = 2; names && f < worst.depth[a]; ++f) {
            std::string line = names[f];
            const auto open = line.find('('), plus = line.find('+', open);
            if (open != std::string::npos && plus != std::string::npos && plus > open + 1) {
                int status = 0;
                char* plain = abi::__cxa_demangle(line.substr(open + 1, plus - open - 1).c_str(),
                                                  nullptr, nullptr, &status);
                if (status == 0) line = plain;
                std::free(plain);
            }
            std::fprintf(stderr, "    %s\n", line.c_str());
        }
        std::free(names);
    }
}

inline void noteAllocation() {
    static const bool traced = std::getenv("STACKFORT_TRACE_ALLOCS") != nullptr;
    thread_local bool inside = false;  // backtrace may allocate the first time it runs
    if (inside || !explain.load(std::memory_order_relaxed)) return;
    inside = true;
    if (current.allocations < FrameSources::kKept) {
        const std::size_t i = current.allocations;
        current.depth[i] = backtrace(current.stacks[i], FrameSources::kDepth);
    }
    ++current.allocations;
    if (traced) {
        void* frames[40];
        const int depth = backtrace(frames, 40);
        static const char separator[] = "-- allocation\n";
        (void)!write(2, separator, sizeof separator - 1);
        backtrace_symbols_fd(frames, depth, 2);
    }
    inside = false;
}
}  // namespace bench_alloc

void* operator new(std::size_t n) {
    bench_alloc::count.fetch_add(1, std::memory_order_relaxed);
    bench_alloc::noteAllocation();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
