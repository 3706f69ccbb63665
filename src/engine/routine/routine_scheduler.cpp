/*
 * Keeps the started coroutines of one world in a list and resumes each when its recorded wait is
 * over. A routine runs from start to its first wait, is stamped with the clock, and is then tested
 * by one of two passes, after a physics step or after update. Stopping only marks an entry;
 * compact later destroys the frame and drops the entry. That split lets routines start and stop
 * others, or themselves, while the list is being walked.
 */
#include "engine/routine/routine_scheduler.h"

#include "engine/core/clock.h"
#include "engine/core/fault.h"
#include "engine/core/world.h"

namespace engine {

namespace {
const ModuleRegistration routinesPerWorld("routines", [](World& w) {
    return std::make_unique<RoutineScheduler>(w.clock());
});
}  // namespace

RoutineScheduler::RoutineScheduler(const Clock& clock) : clock_(clock) { entries_.reserve(256); }

RoutineScheduler::~RoutineScheduler() {
    // Released handles have no other owner, so frames still suspended here would leak without
    // this.
    for (auto& e : entries_) e.handle.destroy();
}

RoutineHandle RoutineScheduler::start(Component* owner, Routine routine) {
    // From here the scheduler must destroy the frame; the emptied Routine no longer does.
    Routine::Handle h = routine.release();
    if (!h) return {};
    entries_.push_back(Entry{h, owner, nextId_++});
    // Copied before resuming, because a routine that starts others can reallocate the list, and
    // one that finishes at once is erased by compact.
    const std::uint64_t id = entries_.back().id;
    // Like the engines designers know, a routine runs up to its first wait at once.
    resume(entries_.back());
    compact();
    return RoutineHandle{id, this};
}

void RoutineScheduler::stop(RoutineHandle handle) {
    for (auto& e : entries_)
        if (e.id == handle.id && !e.stopped) {
            e.stopped = true;
            dirty_ = true;
        }
    compact();
}

void RoutineScheduler::stopOwner(const Component* owner) {
    for (auto& e : entries_)
        if (e.owner == owner && !e.stopped) {
            e.stopped = true;
            dirty_ = true;
        }
    compact();
}

void RoutineScheduler::stopAll() {
    for (auto& e : entries_) e.stopped = true;
    dirty_ = true;
    compact();
}

std::size_t RoutineScheduler::activeCount() const {
    std::size_t n = 0;
    for (auto& e : entries_) n += e.stopped ? 0 : 1;
    return n;
}

bool RoutineScheduler::isRunning(RoutineHandle handle) const {
    for (auto& e : entries_)
        if (e.id == handle.id) return !e.stopped;
    return false;
}

bool RoutineScheduler::ready(const Entry& e, bool fixedStage) const {
    const auto& p = e.handle.promise();
    // The frame stamp is not consulted here, so a routine can advance on each of several physics
    // steps within one frame.
    if (fixedStage) return p.wait == WaitKind::FixedStep;
    // A wait begun this frame is first looked at in the next one.
    if (p.suspendedFrame == clock_.frameCount) return false;
    switch (p.wait) {
        case WaitKind::None:
        case WaitKind::Frame:
            return true;
        case WaitKind::GameTime:
            return clock_.time >= p.until;
        case WaitKind::RealTime:
            return clock_.realtimeSinceStartup >= p.until;
        case WaitKind::Polled:
            // This calls code supplied by the wait object and may throw; afterUpdate catches it.
            return !p.polled->keepWaiting();
        case WaitKind::FixedStep:
            return false;
    }
    return false;
}

void RoutineScheduler::stamp(Routine::promise_type& p) const {
    p.suspendedFrame = clock_.frameCount;
    // At time 10 a wait of 1.5 gives 11.5, and the routine resumes in the first update pass at or
    // past that. A wait of 0 still lasts until the next frame because of the frame stamp.
    if (p.wait == WaitKind::GameTime) p.until = clock_.time + p.seconds;
    if (p.wait == WaitKind::RealTime) p.until = clock_.realtimeSinceStartup + p.seconds;
}

void RoutineScheduler::resume(Entry& entry) {
    // A depth rather than a flag, since a routine that starts another nests a second resume inside
    // this one.
    ++running_;
    const std::uint64_t id = entry.id;
    Routine::Handle h = entry.handle;
    Component* owner = entry.owner;
    h.resume();
    --running_;
    if (!h.done()) stamp(h.promise());
    // `entry` may have moved if the routine started others; find it again by id.
    for (auto& e : entries_) {
        if (e.id != id) continue;
        if (h.done()) {
            if (auto err = h.promise().error) reportRoutineFault(owner, err);
            e.stopped = true;
            dirty_ = true;
        }
        break;
    }
}

void RoutineScheduler::afterPhysicsStep() {
    // Routines started during the pass are appended past this count; start has already run them to
    // their first wait.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (entries_[i].stopped || !ready(entries_[i], true)) continue;
        resume(entries_[i]);
    }
    compact();
}

void RoutineScheduler::afterUpdate() {
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (entries_[i].stopped) continue;
        bool go = false;
        try {
            go = ready(entries_[i], false);
        } catch (...) {
            // A wait that throws ends only its own routine; the pass goes on with the rest.
            reportRoutineFault(entries_[i].owner, std::current_exception());
            entries_[i].stopped = true;
            dirty_ = true;
            continue;
        }
        if (go) resume(entries_[i]);
    }
    compact();
}

void RoutineScheduler::compact() {
    // A coroutine may be destroyed only while suspended, and erasing would shift entries under a
    // pass that is resuming one. While a routine runs the marks stay, and dirty_ makes a later
    // call collect them.
    if (running_ > 0 || !dirty_) return;
    std::erase_if(entries_, [](Entry& e) {
        if (!e.stopped) return false;
        // Destroying a suspended frame runs the destructors of the routine's live locals.
        e.handle.destroy();
        return true;
    });
    dirty_ = false;
}

}  // namespace engine
