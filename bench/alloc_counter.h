#pragma once

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

// Counts heap allocations of the whole program. Include in exactly one benchmark source of a
// program: it replaces the global allocation functions.
//
// To find where the allocations of a steady run come from, a benchmark sets `explain` around the
// frames that should allocate nothing; run with STACKFORT_TRACE_ALLOCS=1 in the environment and
// each allocation made meanwhile prints its call stack to stderr (addresses for addr2line).
namespace bench_alloc {
inline std::atomic<std::size_t> count{0};
inline std::atomic<bool> explain{false};

inline void traceIfAsked() {
    static const bool asked = std::getenv("STACKFORT_TRACE_ALLOCS") != nullptr;
    thread_local bool inside = false;  // backtrace may allocate the first time it runs
    if (!asked || inside || !explain.load(std::memory_order_relaxed)) return;
    inside = true;
    void* frames[40];
    const int depth = backtrace(frames, 40);
    static const char separator[] = "-- allocation\n";
    (void)!write(2, separator, sizeof separator - 1);
    backtrace_symbols_fd(frames, depth, 2);
    inside = false;
}
}  // namespace bench_alloc

void* operator new(std::size_t n) {
    bench_alloc::count.fetch_add(1, std::memory_order_relaxed);
    bench_alloc::traceIfAsked();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
