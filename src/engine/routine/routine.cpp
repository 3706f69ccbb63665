/*
 * Turns each co_await in a routine into a note on its promise saying what it waits for, which the
 * scheduler reads to decide when to resume it.
 */
#include "engine/routine/routine.h"

#include "engine/core/time.h"

namespace engine {

namespace {
// Every field is written each time, so nothing is left over from the previous wait.
std::suspend_always suspendOn(Routine::promise_type& p, WaitKind kind, float until = 0.f,
                              PolledWait* polled = nullptr) {
    p.wait = kind;
    p.until = until;
    p.polled = polled;
    p.suspendedFrame = Time::frameCount();
    return {};
}
}  // namespace

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    // The deadline is absolute: waiting 2 seconds at time 12.5 stores 14.5.
    return suspendOn(*this, WaitKind::GameTime, Time::time() + w.seconds);
}
std::suspend_always Routine::promise_type::await_transform(WaitRealtimeSeconds w) {
    return suspendOn(*this, WaitKind::RealTime, Time::realtimeSinceStartup() + w.seconds);
}
std::suspend_always Routine::promise_type::await_transform(WaitNextFixedStep) {
    return suspendOn(*this, WaitKind::FixedStep);
}
std::suspend_always Routine::promise_type::await_transform(WaitNextFrame) {
    return suspendOn(*this, WaitKind::Frame);
}
std::suspend_always Routine::promise_type::await_transform(PolledWait& w) {
    // Only the address is kept, so the wait object must live until the routine resumes.
    return suspendOn(*this, WaitKind::Polled, 0.f, &w);
}

}  // namespace engine
