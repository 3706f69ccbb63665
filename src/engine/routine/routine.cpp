/*
 * Each co_await of a wait type records what the routine waits for in its promise and then suspends
 * it; the scheduler reads those fields to decide when to resume.
 */
#include "engine/routine/routine.h"

namespace engine {

namespace {
// Sets all three fields each time, so no length or pointer from an earlier wait lingers.
std::suspend_always suspendOn(Routine::promise_type& p, WaitKind kind, float seconds = 0.f,
                              PolledWait* polled = nullptr) {
    p.wait = kind;
    p.seconds = seconds;
    p.polled = polled;
    return {};
}
}  // namespace

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    return suspendOn(*this, WaitKind::GameTime, w.seconds);
}
std::suspend_always Routine::promise_type::await_transform(WaitRealtimeSeconds w) {
    return suspendOn(*this, WaitKind::RealTime, w.seconds);
}
std::suspend_always Routine::promise_type::await_transform(WaitNextFixedStep) {
    return suspendOn(*this, WaitKind::FixedStep);
}
std::suspend_always Routine::promise_type::await_transform(WaitNextFrame) {
    return suspendOn(*this, WaitKind::Frame);
}
// Only the address is kept, so the wait object must outlive the suspension.
std::suspend_always Routine::promise_type::await_transform(PolledWait& w) {
    return suspendOn(*this, WaitKind::Polled, 0.f, &w);
}

}  // namespace engine
