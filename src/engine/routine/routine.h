#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/routine/routine_frame_pool.h"

namespace engine {

// A wait object the scheduler polls once a frame; the routine resumes on the first `false`.
class PolledWait {
  public:
    virtual ~PolledWait() = default;
    virtual bool keepWaiting() = 0;
};

struct WaitSeconds {
    float seconds;
};
struct WaitRealtimeSeconds {
    float seconds;
};
struct WaitNextFixedStep {};
struct WaitNextFrame {};

enum class WaitKind { None, GameTime, RealTime, FixedStep, Frame, Polled };

// A timed routine: a C++20 coroutine that `co_await`s the waits above. Owned by the scheduler
// once started; a Routine value only carries the coroutine until then.
class Routine {
  public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        // A timed wait's length; the scheduler turns it into `until` on its own world's clock
        // when the routine suspends, and stamps the frame it suspended in.
        float seconds = 0.f;
        float until = 0.f;
        PolledWait* polled = nullptr;
        long suspendedFrame = -1;
        std::exception_ptr error;

        // Frames come from a pool: routines are short-lived and started often.
        static void* operator new(std::size_t size) { return RoutineFramePool::allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            RoutineFramePool::release(frame, size);
        }

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(WaitRealtimeSeconds w);
        std::suspend_always await_transform(WaitNextFixedStep);
        std::suspend_always await_transform(WaitNextFrame);
        std::suspend_always await_transform(PolledWait& w);
        std::suspend_always await_transform(PolledWait* w) { return await_transform(*w); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle release() { return std::exchange(handle_, {}); }

  private:
    Handle handle_;
};

class RoutineScheduler;

// Identifies a started routine so that it can be stopped; 0 is "none". It names the scheduler of
// the world the routine runs in, which outlives the components that hold handles.
struct RoutineHandle {
    std::uint64_t id = 0;
    RoutineScheduler* scheduler = nullptr;
    explicit operator bool() const { return id != 0; }
};

}  // namespace engine
